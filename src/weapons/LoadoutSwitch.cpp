/*
 * Switches the held weapon by key or by the Select action. Creation goes through Select as well,
 * so the start and later switches leave the objects, panels and camera in the same condition.
 * `current` holds the index of the held slot and is -1 when there are no slots.
 */
#include "weapons/LoadoutSwitch.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(LoadoutSwitch);

void LoadoutSwitch::Slot::Describe(Fields<Slot>& f) {
    f.Field("weapon", &Slot::weapon);
    f.Field("panel", &Slot::panel);
    std::vector<std::pair<std::string, Key>> names;
    for (int k = 1; k < kKeyCount; ++k)
        names.emplace_back(std::string(KeyName(static_cast<Key>(k))), static_cast<Key>(k));
    f.Enum("key", &Slot::key, std::move(names));
}

void LoadoutSwitch::Describe(Fields<LoadoutSwitch>& f) {
    f.Field("slots", &LoadoutSwitch::slots);
    f.Field("current", &LoadoutSwitch::current);
    f.Field("camera", &LoadoutSwitch::camera);
    f.Action("Select", &LoadoutSwitch::Select);
}

void LoadoutSwitch::OnCreate() {
    // Read before a rig can zoom the camera, because each later switch restores this value.
    if (camera) restFov_ = camera->fieldOfView;
    const int first = current >= 0 && current < static_cast<int>(slots.size()) ? current : 0;
    // Cleared so that Select does not take the first slot for the held one and return early,
    // leaving the others as authored.
    current = -1;
    Select(first);
}

void LoadoutSwitch::OnUpdate() {
    // If the keys of two slots go down in the same frame, the later slot ends up held.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].key != Key::None && Input::GetKeyDown(slots[i].key)) Select(static_cast<int>(i));
}

void LoadoutSwitch::Select(int i) {
    if (i < 0 || i >= static_cast<int>(slots.size()) || i == current) return;
    current = i;
    // Everything off first, then the chosen one on, so two weapons never read the same frame.
    for (size_t k = 0; k < slots.size(); ++k) {
        if (static_cast<int>(k) == i) continue;
        if (Object* w = slots[k].weapon.get()) w->SetActive(false);
        if (Object* p = slots[k].panel.get()) p->SetActive(false);
    }
    // Restored between switching the old weapon off and the new one on, so the new one wakes to
    // the rest view.
    if (camera) camera->fieldOfView = restFov_;
    if (Object* p = slots[static_cast<size_t>(i)].panel.get()) p->SetActive(true);
    if (Object* w = slots[static_cast<size_t>(i)].weapon.get()) w->SetActive(true);
}
