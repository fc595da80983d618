#include "engine/platform/Application.h"

#include "engine/platform/PlatformSystem.h"

namespace engine {

void Application::Quit() {
    PlatformSystem::Get().quitRequested = true;
}
bool Application::quitRequested() {
    return PlatformSystem::Get().quitRequested;
}
bool Application::isFocused() {
    return PlatformSystem::Get().focused;
}
void Application::SetFocused(bool focused) {
    PlatformSystem::Get().SetFocused(focused);
}

int Application::AddFocusListener(FocusListener listener) {
    return PlatformSystem::Get().AddFocusListener(std::move(listener));
}

void Application::RemoveFocusListener(int id) {
    PlatformSystem::Get().RemoveFocusListener(id);
}

bool Application::OpenURL(const std::string& url) {
    return OpenUrl(url, PlatformSystem::Get().spawn);
}

}  // namespace engine
