// Authored fields and behaviour of the small UI components.
#include "engine/content/Types.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha);
    f.Field("interactable", &CanvasGroup::interactable);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void ButtonCall::Describe(Fields<ButtonCall>& f) {
    f.Field("target", &ButtonCall::target);
    f.Field("action", &ButtonCall::action);
    f.Field("intArgument", &ButtonCall::intArgument);
    f.Field("floatArgument", &ButtonCall::floatArgument);
    f.Field("stringArgument", &ButtonCall::stringArgument);
}

bool ButtonCall::Invoke() const {
    Object* obj = target.get();
    // A call with no live target or no action name is skipped quietly; only a name that the
    // target's components do not offer is logged.
    if (!obj || action.empty()) return false;
    const ActionInfo* info = nullptr;
    Component* c = Types::FindActionTarget(*obj, action, &info);
    if (!c || !info) {
        Log::Warning("button: object '" + obj->name() + "' has no component with the action '" + action +
                     "'");
        return false;
    }
    ActionArg arg;
    // The action's declared kind picks the argument, not which fields were filled in: an Int
    // action gets intArgument and the other two are ignored. With None, arg stays as constructed.
    switch (info->arg) {
        case ActionArgKind::None:
            break;
        case ActionArgKind::Int:
            arg = intArgument;
            break;
        case ActionArgKind::Float:
            arg = floatArgument;
            break;
        case ActionArgKind::String:
            arg = stringArgument;
            break;
    }
    return Types::Invoke(*c, action, arg);
}

void Button::Describe(Fields<Button>& f) {
    f.Field("interactable", &Button::interactable);
    f.Field("target", &Button::target);
    f.Field("action", &Button::action);
    f.Field("intArgument", &Button::intArgument);
    f.Field("floatArgument", &Button::floatArgument);
    f.Field("stringArgument", &Button::stringArgument);
    f.Field("onClick", &Button::onClick);
    f.Field("pressedColor", &Button::pressedColor);
    f.Field("disabledColor", &Button::disabledColor);
    f.Action("Click", &Button::Click);
}

void Button::Click() {
    // Copies: a call may destroy or rebuild this button's screen.
    std::vector<ButtonCall> calls;
    // The button's own action goes ahead of the onClick list, and the code listeners run after
    // both.
    if (!action.empty()) calls.push_back({target, action, intArgument, floatArgument, stringArgument});
    calls.insert(calls.end(), onClick.begin(), onClick.end());
    auto listeners = listeners_;
    for (const ButtonCall& c : calls)
        c.Invoke();
    for (auto& l : listeners)
        l();
}

namespace {
std::function<void()>& AnyClick() {
    static std::function<void()> f;
    return f;
}
}  // namespace

void Button::SetAnyClickListener(std::function<void()> f) {
    // There is one slot for all buttons, so a new listener replaces the previous one. PointerUp
    // calls it; a direct call of Click does not.
    AnyClick() = std::move(f);
}

void Button::TellPress(bool down) {
    auto listeners = pressListeners_;  // a listener may change the list
    for (auto& l : listeners)
        l(down);
}

void Button::PointerDown() {
    if (!interactable) return;
    // State and look are set before the listeners run, so they find the button already pressed.
    pressed_ = true;
    RefreshLook();
    TellPress(true);
}

void Button::PointerUp(bool over) {
    bool wasPressed = pressed_;
    pressed_ = false;
    RefreshLook();
    // The end of a press is told even when the pointer has left or the button has become
    // non-interactable, so a listener that heard true is not left waiting.
    if (wasPressed) TellPress(false);
    if (!wasPressed || !over || !interactable) return;
    // The shared listener is copied before the call, so it may replace itself, and it runs before
    // Click, which may destroy this button.
    if (auto f = AnyClick()) f();
    Click();
}

void Button::RefreshLook() {
    Graphic* g = GetComponent<Graphic>();
    if (!g) return;
    // Disabled wins over pressed. Only tint is written, so the graphic's authored color is kept.
    g->tint = !interactable ? disabledColor : pressed_ ? pressedColor : Color{1, 1, 1, 1};
}

// Disabling ends a held press without a click. A later PointerUp finds pressed_ false and tells
// the listeners nothing more.
void Button::OnDisable() {
    const bool wasPressed = pressed_;
    pressed_ = false;
    RefreshLook();
    if (wasPressed) TellPress(false);
}

}  // namespace engine
