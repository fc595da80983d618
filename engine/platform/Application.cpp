/*
 * Forwards each static call to the PlatformSystem that PlatformSystem::Get() returns, which holds
 * the quit flag, run error, focus and opened addresses; only Fail and OpenURL add rules of their
 * own.
 */
#include "engine/platform/Application.h"

#include <chrono>

#include "engine/platform/OpenUrl.h"
#include "engine/platform/PlatformSystem.h"

namespace engine {

void Application::Quit() {
    PlatformSystem::Get().quitRequested = true;
}
bool Application::quitRequested() {
    return PlatformSystem::Get().quitRequested;
}
void Application::Fail(const std::string& error) {
    PlatformSystem& p = PlatformSystem::Get();
    // An empty runError means no failure, so an empty error gets a default text. Later calls keep
    // the first text but still request the quit.
    if (p.runError.empty()) p.runError = error.empty() ? "the run failed" : error;
    p.quitRequested = true;
}
const std::string& Application::runError() {
    return PlatformSystem::Get().runError;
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
    PlatformSystem& p = PlatformSystem::Get();
    const auto now = p.clock();
    // Repeated taps while the browser comes up must not start a browser each.
    if (p.lastUrlOpened && now - *p.lastUrlOpened < std::chrono::seconds(1)) return false;
    if (!p.startsPrograms) {
        // The recording stub: the same checks, then nothing is started and nothing is logged.
        if (!IsOpenableUrl(url)) return false;
        p.openedUrls.push_back(url);
    } else if (!OpenUrl(url, p.spawn)) {
        return false;
    }
    // Set only after a success, so a refused address doesn't hold back the next try. After one
    // opened at 10.0 s, a call at 10.9 s returns false and one at 11.0 s goes ahead.
    p.lastUrlOpened = now;
    return true;
}

}  // namespace engine
