#pragma once
#include <bitset>
#include <functional>

#include "engine/input/InputEvent.h"

namespace engine {

/// Decides, event by event, whether the window's input belongs to the inspector or to the game.
/// What the inspector takes never reaches the game, so it never enters a recording either:
/// - a press that starts over a panel, or with Ctrl or Alt held over the game view (a pick), is
///   the inspector's, with its motion and its release;
/// - a press that starts anywhere else is the game's until it ends, even over a panel;
/// - a key is the inspector's only while the pointer is over a panel and a text field there has
///   the keyboard; its release follows it. Keys the game reads stay the game's while the game view
///   has the pointer;
/// - motion with nothing pressed is the game's over the game view; screen size and focus always are.
/// A closed inspector takes nothing but the releases of the presses it took while open.
class InputRouter {
  public:
    /// What the panels drawn last say.
    struct Panels {
        /// True when a pixel (y from the bottom edge) lies on a panel.
        std::function<bool(vec2)> cover;
        /// A text field has the keyboard.
        bool wantsKeys = false;
    };
    enum class To { Game, Inspector };

    /// Routes one event. `pick` is set for a primary press that selects what is under it.
    To Route(const InputEvent& e, bool open, const Panels& panels, bool& pick);

    /// The pointer's last position (pixels, y from the bottom edge).
    vec2 pointer() const { return pointer_; }
    /// Ctrl or Alt is held (the picking modifiers).
    bool pickModifier() const { return ctrl_ || alt_; }

  private:
    enum class Owner : unsigned char { None, Game, Inspector };
    bool Covered(const Panels& p, vec2 at) const { return p.cover && p.cover(at); }
    Owner pointerOwner_[kPointerButtons] = {};
    std::bitset<kKeyCount> keyToInspector_;
    vec2 pointer_{0};
    bool ctrl_ = false, alt_ = false;
    bool leftCtrl_ = false, rightCtrl_ = false, leftAlt_ = false, rightAlt_ = false;
};

}  // namespace engine
