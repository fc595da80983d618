#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/input/Key.h"

namespace engine {

class Button;

/// An on-screen key: presses `key` through the input layer while the Button on the same object is
/// held, so touch plays whatever reads that key. With `toggle` a tap presses the key and the next
/// tap lets it go (a held key that needs a second finger otherwise, like aiming while firing).
/// The key events arrive at the next frame start; presses on it are kept from the game's pointer.
class KeyButton final : public Component {
  public:
    Key key = Key::None;
    bool toggle = false;

    static void Describe(Fields<KeyButton>& f);
    void OnCreate() override;
    void OnDisable() override;
    /// Whether the key is down through this button.
    bool isDown() const { return down_; }

  private:
    void Press(bool down);
    void Send(bool down);
    bool down_ = false;
};

}  // namespace engine
