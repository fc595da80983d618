/*
 * Feeds scripted events to the engine and checks what Input reports in each frame. A script is
 * queued by frame number before the first Step, frame 0 being that first Step. Input is read after
 * each Step, while that frame's edges can still be seen. The last tests call the script queue and
 * the key names directly, without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
namespace {

// What the game sees of the primary pointer in one frame: "D" down, "H" held, "U" up.
std::string Edges() {
    // The letters are independent, so a press and release within one frame gives "DHU". A frame
    // with nothing gives "-", which keeps it visible in a failed comparison.
    std::string s;
    if (Input::GetMouseButtonDown(0)) s += "D";
    if (Input::GetMouseButton(0)) s += "H";
    if (Input::GetMouseButtonUp(0)) s += "U";
    return s.empty() ? "-" : s;
}

// The script is a plain function pointer, so the lambdas below cannot capture. The length of
// `frames` also sets how many frames are run.
struct EdgeCase {
    const char* name;
    void (*script)(ScriptedInput&);
    std::vector<std::string> frames;  // Edges() after each frame's start
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(PointerEdges, SeenInTheFrameTheyHappen) {
    World world;
    InitEngine(world, EngineOptions{});
    auto* input = world.GetSystem<InputSystem>();
    // Default engine options must provide a scripted source. The test stops here if they do not,
    // as the next line dereferences it.
    ASSERT_TRUE(input && input->scripted());
    GetParam().script(*input->scripted());
    std::vector<std::string> seen;
    for (size_t f = 0; f < GetParam().frames.size(); ++f) {
        world.Step(1.0f / 60.0f);
        seen.push_back(Edges());
    }
    EXPECT_EQ(seen, GetParam().frames);
}

// The last argument names each test after its case, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Script, PointerEdges,
    ::testing::Values(
        EdgeCase{"PressHoldRelease",
                 [](ScriptedInput& s) { s.At(1).PointerDown(10, 20).At(3).PointerUp(); },
                 {"-", "DH", "H", "U", "-"}},
        // A tap shorter than a frame: the press, the hold and the release are all seen once.
        EdgeCase{"TapWithinOneFrame",
                 [](ScriptedInput& s) { s.At(1).PointerDown(10, 20).PointerUp(); },
                 {"-", "DHU", "-"}},
        EdgeCase{"ReleaseAndPressAgainWithinOneFrame",
                 [](ScriptedInput& s) { s.At(0).PointerDown(1, 1).At(2).PointerUp().PointerDown(2, 2); },
                 {"DH", "H", "DHU", "H"}},
        EdgeCase{"RepeatedDownIsNoNewEdge",
                 [](ScriptedInput& s) { s.At(0).PointerDown(1, 1).At(1).PointerDown(1, 1); },
                 {"DH", "H", "H"}},
        EdgeCase{
            "ReleaseWithoutPressIsIgnored", [](ScriptedInput& s) { s.At(1).PointerUp(); }, {"-", "-", "-"}},
        EdgeCase{"OtherButtonsLeaveThePrimaryAlone",
                 [](ScriptedInput& s) { s.At(0).PointerDown(1, 1, 1).At(1).PointerUp(1); },
                 {"-", "-"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Input, PositionIsTheLastEventsAndMotionDrivesTheMouseAxes) {
    World world;
    InitEngine(world, EngineOptions{});
    ScriptedInput& s = *world.GetSystem<InputSystem>()->scripted();
    s.At(0).PointerMove(100, 100).At(1).PointerDown(300, 50).At(2).PointerMove(330, 40);
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    // Landing somewhere else is a jump of the position, not motion.
    EXPECT_EQ(Input::mousePosition(), vec3(300, 50, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Input::mousePosition(), vec3(330, 40, 0));
    // The axis is 0.1 per pixel: x went from 300 to 330, giving 3, and y from 50 to 40, giving -1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    // A frame without motion events reads 0, so the previous motion does not linger.
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST(Input, KeysButtonsAndMovementAxes) {
    World world;
    InitEngine(world, EngineOptions{});
    ScriptedInput& s = *world.GetSystem<InputSystem>()->scripted();
    s.At(0).KeyDown(Key::W).KeyDown(Key::D).KeyDown(Key::LeftShift);
    s.At(1).KeyDown(Key::A).PointerDown(5, 5, 1);
    s.At(2).KeyUp(Key::W).KeyUp(Key::D).KeyDown(Key::DownArrow).PointerUp(1);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::LeftShift));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FALSE(Input::GetButton("Fire2"));
    world.Step(1.0f / 60.0f);
    // The down edge lasts one frame, while GetKey stays true until the release.
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);  // A and D cancel
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    EXPECT_TRUE(Input::GetButton("Fire2"));
    // Button 1 drives Fire2 and leaves button 0 alone.
    EXPECT_FALSE(Input::GetMouseButton(0));
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::W));
    // W is released and DownArrow held, so the arrows feed the same axis as the letters.
    // Horizontal is -1 because A is still down once D is released.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_TRUE(Input::GetButtonUp("Fire2"));
    EXPECT_FALSE(Input::GetButton("Fire2"));
    // An unknown axis name reads as 0.
    EXPECT_FLOAT_EQ(Input::GetAxis("No Such Axis"), 0.0f);
}

// Poll hands over the events due up to the given frame and keeps later ones. Going from 0 straight
// to 2 makes E late. It still comes after Q, since the order is that of queueing, not of frame
// number.
TEST(ScriptedInput, LateEventsLandAtTheNextFrameStartInOrder) {
    ScriptedInput s;
    std::vector<InputEvent> out;
    s.At(2).KeyDown(Key::Q);
    s.Poll(0, out);
    EXPECT_TRUE(out.empty());
    s.At(1).KeyDown(Key::E);   // already past when frame 2 is polled
    s.Next().KeyDown(Key::R);  // whenever the next poll is
    s.Poll(2, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].key, Key::Q);
    EXPECT_EQ(out[1].key, Key::E);
    EXPECT_EQ(out[2].key, Key::R);
    EXPECT_EQ(s.pending(), 0u);
}

TEST(Keys, NamesRoundTrip) {
    // A key without a name of its own, or sharing one with another key, would not come back as
    // itself.
    for (int i = 1; i < kKeyCount; ++i) {
        Key k = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
    EXPECT_EQ(KeyFromName("Alpha3"), Key::Alpha3);
    EXPECT_EQ(KeyFromName("NotAKey"), Key::None);
}

}  // namespace
}  // namespace engine
