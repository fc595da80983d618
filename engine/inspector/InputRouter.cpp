/*
 * Assigns each event to the inspector or the game by remembering who took the press. A button or
 * key gets its owner on the way down, and repeats and the release follow that owner even if panels
 * open, close or move in between. Route therefore has to see the events in order, also while the
 * inspector is closed.
 */
#include "engine/inspector/InputRouter.h"

namespace engine {

InputRouter::To InputRouter::Route(const InputEvent& e, bool open, const Panels& panels, bool& pick) {
    using T = InputEvent::Type;
    pick = false;
    // Buttons and keys outside these ranges have no slot in the ownership tables, so they go to
    // the game untracked. Key index 0 counts as outside.
    const bool validButton = e.button >= 0 && e.button < kPointerButtons;
    const int k = static_cast<int>(e.key);
    const bool validKey = k > 0 && k < kKeyCount;
    switch (e.type) {
        case T::PointerDown: {
            pointer_ = e.pos;
            if (!validButton) return To::Game;
            Owner& owner = pointerOwner_[e.button];
            // A second down of a held button (a lost release) stays with whoever holds it.
            if (owner == Owner::None) {
                const bool takes = open && (Covered(panels, e.pos) || (e.button == 0 && pickModifier()));
                // Ctrl with button 0 over the game view is a pick. The same press over a panel is
                // taken as an ordinary click.
                pick = takes && e.button == 0 && !Covered(panels, e.pos);
                owner = takes ? Owner::Inspector : Owner::Game;
            }
            return owner == Owner::Inspector ? To::Inspector : To::Game;
        }
        case T::PointerUp: {
            pointer_ = e.pos;
            if (!validButton) return To::Game;
            const Owner owner = pointerOwner_[e.button];
            // Freed whoever held it, so the next press is decided afresh. A release with no
            // recorded press goes to the game.
            pointerOwner_[e.button] = Owner::None;
            return owner == Owner::Inspector ? To::Inspector : To::Game;
        }
        case T::PointerMove: {
            pointer_ = e.pos;
            bool game = false, inspector = false;
            for (Owner o : pointerOwner_) {
                game |= o == Owner::Game;
                inspector |= o == Owner::Inspector;
            }
            // Checked first: if the game holds one button and the inspector another, motion goes
            // to the game.
            if (game) return To::Game;  // a drag the game began is the game's to its end
            if (inspector) return To::Inspector;
            return open && Covered(panels, e.pos) ? To::Inspector : To::Game;
        }
        case T::KeyDown: {
            // The modifiers are watched whoever gets them: a pick reads them as they are held.
            if (e.key == Key::LeftControl) leftCtrl_ = true;
            if (e.key == Key::RightControl) rightCtrl_ = true;
            if (e.key == Key::LeftAlt) leftAlt_ = true;
            if (e.key == Key::RightAlt) rightAlt_ = true;
            // The sides are kept apart so that letting go of left Ctrl while right Ctrl is down
            // leaves the modifier held.
            ctrl_ = leftCtrl_ || rightCtrl_;
            alt_ = leftAlt_ || rightAlt_;
            if (!validKey) return To::Game;
            if (keyToInspector_[k]) return To::Inspector;  // a repeat stays where the press went
            // The position is the one left by the last pointer event.
            const bool takes = open && panels.wantsKeys && Covered(panels, pointer_);
            keyToInspector_[k] = takes;
            return takes ? To::Inspector : To::Game;
        }
        case T::KeyUp: {
            if (e.key == Key::LeftControl) leftCtrl_ = false;
            if (e.key == Key::RightControl) rightCtrl_ = false;
            if (e.key == Key::LeftAlt) leftAlt_ = false;
            if (e.key == Key::RightAlt) rightAlt_ = false;
            ctrl_ = leftCtrl_ || rightCtrl_;
            alt_ = leftAlt_ || rightAlt_;
            if (!validKey) return To::Game;
            const bool inspector = keyToInspector_[k];
            keyToInspector_[k] = false;
            return inspector ? To::Inspector : To::Game;
        }
        case T::ScreenSize:
        case T::Focus:
            return To::Game;
    }
    return To::Game;
}

}  // namespace engine
