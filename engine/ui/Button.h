#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Graphic;

/// One call a button makes: the action named `action` on the first component of `target` that
/// has it, with the argument the action takes (int, float or string; none for plain actions).
struct ButtonCall {
    Ref<Object> target;
    std::string action;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;

    static void Describe(Fields<ButtonCall>& f);
    /// Makes the call; false when the target is gone or has no such action.
    bool Invoke() const;
};

/// Calls its actions when a press that began on it is released on it. A press reaches the button
/// through the topmost graphic that takes presses, on the button's object or below it. While held
/// the graphic on the button's object is tinted by pressedColor.
class Button final : public Component {
  public:
    bool interactable = true;
    Ref<Object> target;  // the first call: target, action, argument
    std::string action;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    std::vector<ButtonCall> onClick;  // further calls, in order
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void Describe(Fields<Button>& f);

    /// Makes every call, as a completed press does.
    void Click();
    /// Called on every completed press of any button, before its calls (a click sound).
    static void SetAnyClickListener(std::function<void()> f);
    /// Code listeners, called after the authored calls.
    void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    /// Called with true when a press begins on the button and false when it ends (released
    /// anywhere, or the button disabled while held).
    void AddPressListener(std::function<void(bool)> f) { pressListeners_.push_back(std::move(f)); }
    bool isPressed() const { return pressed_; }
    /// A press that begins on this button is the button's alone: the game's reads of the pointer
    /// do not see it (on-screen keys, so a tap on one neither fires nor turns the view).
    bool keepsPress = false;

    /// The UI system's pointer events.
    void PointerDown();
    void PointerUp(bool over);

    /// Sets the tint of the graphic on the button's object from the pressed and interactable state.
    void RefreshLook();

    void OnDisable() override;

  private:
    void TellPress(bool down);
    std::vector<std::function<void()>> listeners_;
    std::vector<std::function<void(bool)>> pressListeners_;
    bool pressed_ = false;
};

}  // namespace engine
