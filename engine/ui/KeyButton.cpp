/*
 * Turns presses of a Button into key events for the InputSystem. The listener set in OnCreate
 * calls Press, which applies hold or toggle, and Send forwards only real changes, with down_ as
 * the record of what was last sent.
 */
#include "engine/ui/KeyButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"

namespace engine {

void KeyButton::Describe(Fields<KeyButton>& f) {
    std::vector<std::pair<std::string, Key>> names;
    for (int k = 1; k < kKeyCount; ++k)
        names.emplace_back(std::string(KeyName(static_cast<Key>(k))), static_cast<Key>(k));
    f.Enum("key", &KeyButton::key, std::move(names));
    f.Field("toggle", &KeyButton::toggle);
}

void KeyButton::OnCreate() {
    Button* b = GetComponent<Button>();
    if (!b) {
        Log::Warning("KeyButton on '" + object().name() +
                     "' needs a Button on the same object to be pressed");
        return;
    }
    b->keepsPress = true;
    // The listener is held by the Button, so it captures a Ref and not `this`: once this component
    // is gone, get() yields null.
    Ref<KeyButton> self(this);
    b->AddPressListener([self](bool down) {
        if (KeyButton* k = self.get()) k->Press(down);
    });
}

void KeyButton::Press(bool down) {
    // A toggle acts on the press alone and ignores the release.
    if (!toggle)
        Send(down);
    else if (down)
        Send(!down_);
}

void KeyButton::Send(bool down) {
    if (down == down_ || key == Key::None || !World::exists()) return;
    down_ = down;
    if (auto* input = World::current().GetSystem<InputSystem>()) input->QueueControlKey(key, down);
}

void KeyButton::OnDisable() {
    Send(false);  // a key is never left held by a control that went away
}

}  // namespace engine
