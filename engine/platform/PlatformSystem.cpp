#include "engine/platform/PlatformSystem.h"

#include <vector>

#include "engine/input/InputSystem.h"

namespace engine {

PlatformSystem::PlatformSystem() : analytics_(std::make_unique<MemoryAnalytics>()) {}
PlatformSystem::~PlatformSystem() = default;

PlatformSystem& PlatformSystem::Get() {
    // Never added lazily: a service may be called while the world walks its systems.
    if (World::exists())
        if (PlatformSystem* p = World::current().GetSystem<PlatformSystem>()) return *p;
    static PlatformSystem process;
    return process;
}

void PlatformSystem::BeginFrame() {
    // Focus travels as input, so a recording that lost the focus replays its pause. Input's
    // BeginFrame ran first (it is installed first), so these are this frame's events.
    if (World::exists())
        if (auto* input = World::current().GetSystem<InputSystem>())
            for (const InputEvent& e : input->frameEvents())
                if (e.type == InputEvent::Type::Focus) SetFocused(e.button != 0);
    social_.Pump();
}

void PlatformSystem::SetFocused(bool on) {
    if (on == focused) return;
    focused = on;
    social_.OnFocusChanged(on);
    // A listener may add or remove listeners: walk a copy of the ids, skip the removed.
    std::vector<int> ids;
    for (auto& [id, fn] : focusListeners_)
        ids.push_back(id);
    for (int id : ids) {
        auto it = focusListeners_.find(id);
        if (it == focusListeners_.end()) continue;
        auto fn = it->second;
        fn(on);
    }
}

int PlatformSystem::AddFocusListener(std::function<void(bool)> listener) {
    int id = nextListener_++;
    focusListeners_[id] = std::move(listener);
    return id;
}

void PlatformSystem::RemoveFocusListener(int id) {
    focusListeners_.erase(id);
}

}  // namespace engine
