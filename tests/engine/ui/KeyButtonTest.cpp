// On-screen keys: a button that presses a key through the input layer, with its press kept from
// the game's pointer.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// What a game would read from the input layer after one frame. The defaulted comparison covers all
// five flags, so each expectation also states what must not have happened.
struct Seen {
    bool pointerDown, pointerHeld, keyDown, keyHeld, keyUp;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << "pointer down " << s.pointerDown << " held " << s.pointerHeld << ", key down " << s.keyDown
        << " held " << s.keyHeld << " up " << s.keyUp;
}

// A 200 x 200 key at the centre of a 1080 x 2340 screen; the UI reads the input system, as shipped.
struct KeyButtons : ::testing::Test {
    // Owns both systems and the objects; the raw pointers below are valid only as long as it
    // lives.
    World world;
    InputSystem* input = nullptr;
    KeyButton* key = nullptr;

    void SetUp() override {
        Screen::SetSize(1080, 2340);
        world.CreateScene("ui");
        input = &world.AddSystem(std::make_unique<InputSystem>());
        world.AddSystem(std::make_unique<UiSystem>());
        Object& canvas = Object::Create("Canvas");
        canvas.AddComponent<Canvas>();
        Object& o = Object::Create("Reload", &canvas.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
        rt.sizeDelta = {200, 200};
        rt.object().AddComponent<Image>();
        rt.object().AddComponent<Button>();
        key = &rt.object().AddComponent<KeyButton>();
        key->key = Key::R;
        Step();  // first layout
    }
    ScriptedInput& In() { return *input->scripted(); }
    // Advances one frame and then reads the edges, so they belong to the frame just run. Events
    // queued through In() must be queued before the call.
    Seen Step() {
        world.Step(1.0f / 60);
        return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetKeyDown(Key::R),
                Input::GetKey(Key::R), Input::GetKeyUp(Key::R)};
    }
};

}  // namespace

TEST_F(KeyButtons, HoldingTheButtonHoldsTheKeyFromTheNextFrameAndTheGameNeverSeesThePress) {
    // The key covers x 440..640 and y 1070..1270. In the frame of the press the game sees neither
    // pointer nor key; the key goes down one frame later.
    In().Next().PointerDown(540, 1170);
    EXPECT_EQ(Step(), (Seen{false, false, false, false, false}));
    EXPECT_EQ(Step(), (Seen{false, false, true, true, false}));
    // Still inside the key, so the hold goes on while the pointer moves.
    In().Next().PointerMove(560, 1100);
    EXPECT_EQ(Step(), (Seen{false, false, false, true, false}));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << "dragging on a control turns nothing";
    In().Next().PointerUp();
    // The release lags by a frame just as the press did: the key is still held here and comes up
    // in the next step.
    EXPECT_EQ(Step(), (Seen{false, false, false, true, false}));
    EXPECT_EQ(Step(), (Seen{false, false, false, false, true}));

    // A tap within one frame still gives one press; a press elsewhere is the game's.
    In().Next().PointerDown(540, 1170).PointerUp();
    Step();
    // Down, held and up are all true in the same frame, so code that polls only one of them still
    // notices the tap.
    EXPECT_EQ(Step(), (Seen{false, false, true, true, true}));
    // Outside the key's rectangle, so the pointer flags come through in the same frame, with no
    // delay.
    In().Next().PointerDown(100, 100);
    EXPECT_EQ(Step(), (Seen{true, true, false, false, false}));
}

TEST_F(KeyButtons, TheControlKeysStayOutOfTheRecordedEvents) {
    In().Next().PointerDown(540, 1170);
    Step();
    Step();
    // Makes sure the key really went down in this frame; without it the loop below could pass with
    // nothing to find.
    ASSERT_TRUE(Input::GetKeyDown(Key::R));
    for (const InputEvent& e : input->frameEvents())
        EXPECT_NE(e.type, InputEvent::Type::KeyDown) << "a replay makes the key again from the press";
}

TEST_F(KeyButtons, AToggleKeyStaysDownUntilTheNextTapAndADisabledButtonLetsItGo) {
    key->toggle = true;
    In().Next().PointerDown(540, 1170).PointerUp();
    Step();
    // Unlike the plain tap above, the finger's release does not bring the key up: held is true and
    // up is false.
    EXPECT_EQ(Step(), (Seen{false, false, true, true, false}));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Step().keyHeld);
    In().Next().PointerDown(540, 1170).PointerUp();
    Step();
    EXPECT_EQ(Step(), (Seen{false, false, false, false, true}));

    // Latches the key again, so that it is down with no finger on it when the object is
    // deactivated.
    In().Next().PointerDown(540, 1170).PointerUp();
    Step();
    EXPECT_TRUE(Step().keyHeld);
    key->object().SetActive(false);
    // Letting go is reported as an ordinary key up, so code that waits for that edge is not left
    // hanging.
    EXPECT_TRUE(Step().keyUp) << "a control that goes away leaves no key held";
    EXPECT_FALSE(Input::GetKey(Key::R));
}
