/*
 * Answers the game's input questions from the InputState of the current world's InputSystem. Each
 * query fetches that state anew through State and keeps nothing itself. Named buttons are looked
 * up in kButtons and combine a pointer button with a key, while axes are computed from held keys
 * or pointer motion.
 */
#include "engine/input/Input.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

const InputState& State() {
    // Static because callers get a reference, which must outlive this call.
    static const InputState idle;
    if (!World::exists()) return idle;
    InputSystem* s = World::current().GetSystem<InputSystem>();
    return s ? s->state() : idle;
}

// Buttons and axes share one set, so a name already reported as one is not reported again as the
// other. The transparent std::less<> lets count take a string_view without building a string.
void WarnUnknown(std::string_view what, std::string_view name) {
    static std::set<std::string, std::less<>> warned;
    if (warned.count(name)) return;
    warned.emplace(name);
    Log::Warning(
        "Input: no " + std::string(what) + " named \"" + std::string(name) +
        "\"; known buttons: Fire1, Fire2, Fire3, Jump; axes: Horizontal, Vertical, Mouse X, Mouse Y");
}

struct ButtonBinding {
    std::string_view name;
    int pointerButton;  // -1: none
    Key key;
};

constexpr ButtonBinding kButtons[] = {
    {"Fire1", 0, Key::LeftControl},
    {"Fire2", 1, Key::LeftAlt},
    {"Fire3", 2, Key::LeftShift},
    {"Jump", -1, Key::Space},
};

// Names match exactly, case included. The result points into the constant table, so it stays
// valid.
const ButtonBinding* FindButton(std::string_view name) {
    for (auto& b : kButtons)
        if (b.name == name) return &b;
    WarnUnknown("button", name);
    return nullptr;
}

// The range check makes a binding's -1, as for Jump, read as false instead of indexing the array.
bool PointerIn(const bool (&arr)[kPointerButtons], int button) {
    return button >= 0 && button < kPointerButtons && arr[button];
}

// Index 0 and anything outside the set read as not pressed.
bool KeyIn(const std::bitset<kKeyCount>& set, Key k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeyCount && set[i];
}

// A move of 30 pixels in a frame reads as 3.0.
constexpr float kPointerAxisPerPixel = 0.1f;

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return PointerIn(State().pointerDown, button);
}
bool Input::GetMouseButton(int button) {
    return PointerIn(State().pointerHeld, button);
}
bool Input::GetMouseButtonUp(int button) {
    return PointerIn(State().pointerUp, button);
}
vec3 Input::mousePosition() {
    return vec3(State().pointer, 0.0f);
}

bool Input::GetKeyDown(Key k) {
    return KeyIn(State().keyDown, k);
}
bool Input::GetKey(Key k) {
    return KeyIn(State().keyHeld, k);
}
bool Input::GetKeyUp(Key k) {
    return KeyIn(State().keyUp, k);
}

bool Input::GetButtonDown(std::string_view name) {
    const ButtonBinding* b = FindButton(name);
    // Either source is enough, and each one's press counts by itself: pressing left Control while
    // the pointer is held makes Fire1 read as down again.
    return b && (PointerIn(State().pointerDown, b->pointerButton) || KeyIn(State().keyDown, b->key));
}

bool Input::GetButton(std::string_view name) {
    const ButtonBinding* b = FindButton(name);
    return b && (PointerIn(State().pointerHeld, b->pointerButton) || KeyIn(State().keyHeld, b->key));
}

bool Input::GetButtonUp(std::string_view name) {
    const ButtonBinding* b = FindButton(name);
    return b && (PointerIn(State().pointerUp, b->pointerButton) || KeyIn(State().keyUp, b->key));
}

float Input::GetAxis(std::string_view name) {
    const InputState& s = State();
    // Two keys for one direction count once, and opposite directions cancel: D with the left arrow
    // gives 1 - 1 = 0.
    auto held = [&s](Key a, Key b) { return KeyIn(s.keyHeld, a) || KeyIn(s.keyHeld, b); };
    if (name == "Horizontal")
        return float(held(Key::D, Key::RightArrow)) - float(held(Key::A, Key::LeftArrow));
    if (name == "Vertical") return float(held(Key::W, Key::UpArrow)) - float(held(Key::S, Key::DownArrow));
    if (name == "Mouse X") return s.pointerDelta.x * kPointerAxisPerPixel;
    if (name == "Mouse Y") return s.pointerDelta.y * kPointerAxisPerPixel;
    WarnUnknown("axis", name);
    return 0.0f;
}

}  // namespace engine
