#include "tests/engine/animation/AnimationTestSupport.h"

namespace animtest {
namespace {

// Events of the looping clip: Hit at 0, Count 1 at 0.25, Speed 2.5 at 0.5 (1 s long).
const std::vector<std::string> kLoop = {"Hit", "Count 1", "Speed 2.50"};

std::vector<std::string> Loops(int whole, int extra) {
    std::vector<std::string> out;
    for (int i = 0; i < whole; ++i)
        out.insert(out.end(), kLoop.begin(), kLoop.end());
    out.insert(out.end(), kLoop.begin(), kLoop.begin() + extra);
    return out;
}

struct EventCase {
    const char* what;
    const char* state;
    float dt;
    int frames;
    std::vector<std::string> expected;
};
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.what;
}

class AnimationEvents : public AnimationTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimationEvents, FireExactlyOnceEachTimePlaybackCrossesThem) {
    const EventCase& c = GetParam();
    Animator& a = MakeAnimator("animation/events.json", "Rig", {"Arm"});
    Recorder& r = a.object().AddComponent<Recorder>();
    a.Play(c.state);
    Step(c.dt, c.frames);
    EXPECT_EQ(r.log, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    StepsLoopsAndSpeeds, AnimationEvents,
    ::testing::Values(
        // 17 x 0.125 = 2.125 s: two wraps, the event at 0 fires at each start.
        EventCase{"small steps", "Loop", 0.125f, 17, Loops(2, 1)},
        // 0.625 s steps cross two or three events each, and a wrap.
        EventCase{"large steps", "Loop", 0.625f, 4, Loops(3, 0)},
        EventCase{"one step over several loops", "Loop", 2.5f, 1, Loops(3, 0)},
        // Speed 2 plays 0.25 clip seconds per 0.125 s step: 9 steps end at 2.25.
        EventCase{"state speed 2", "Fast", 0.125f, 9, Loops(2, 2)},
        // A one-shot clip's last event fires once and never again while it holds its end.
        EventCase{"end of a one-shot clip", "Once", 0.25f, 12, {"Say end"}},
        EventCase{"one-shot, one big step", "Once", 5.0f, 2, {"Say end"}}));

TEST_F(AnimationTest, AnimatorSpeedScalesEventsAndZeroStopsEventsMotionAndTransitions) {
    Animator& a = MakeAnimator("animation/events.json", "Rig", {"Arm"});
    Recorder& r = a.object().AddComponent<Recorder>();
    Transform& arm = *a.transform().Find("Arm");
    a.Play("Once");
    a.speed = 2;
    Step(0.125f, 2);  // 0.5 clip seconds
    EXPECT_NEAR(arm.localPosition().x, 5.0f, 1e-4f);
    a.speed = 0;
    a.SetTrigger("stop");
    Step(0.125f, 20);
    EXPECT_NEAR(arm.localPosition().x, 5.0f, 1e-4f);
    EXPECT_TRUE(a.IsInState(0, "Once"));
    EXPECT_TRUE(r.log.empty());
    a.ResetTrigger("stop");
    a.speed = 1;
    Step(0.25f, 2);
    EXPECT_NEAR(arm.localPosition().x, 10.0f, 1e-4f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"Say end"}));
}

TEST_F(AnimationTest, CrossfadeFiresTheEventsOfBothStatesOnceAndLayersAtWeightZeroFireNone) {
    Animator& a = MakeAnimator("animation/events.json", "Rig", {"Arm"});
    Recorder& r = a.object().AddComponent<Recorder>();
    a.Play("Loop");
    Step(0.125f);
    a.SetTrigger("swap");  // Loop -> Once over 0.5 s, from Loop's 0.25
    Step(0.125f, 3);
    Step(0.25f, 3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"Hit", "Count 1", "Speed 2.50", "Say end"}));
    r.log.clear();
    a.SetLayerWeight(a.GetLayerIndex("Quiet"), 1);
    Step(0.5f);  // the Quiet layer's clip runs from 1.25 s to 1.75 s
    EXPECT_EQ(r.log, (std::vector<std::string>{"Speed 2.50"}));
}

TEST_F(AnimationTest, GlobalTimeScaleSlowsTheAnimator) {
    Animator& a = MakeAnimator("animation/events.json", "Rig", {"Arm"});
    a.Play("Once");
    world.timeScale = 0.25f;
    Step(0.5f, 2);
    EXPECT_NEAR(a.transform().Find("Arm")->localPosition().x, 2.5f, 1e-4f);
}

TEST_F(AnimationTest, PlayRestartsAtTheGivenNormalisedTimeAndFiresEventsFromThere) {
    Animator& a = MakeAnimator("animation/events.json", "Rig", {"Arm"});
    Recorder& r = a.object().AddComponent<Recorder>();
    Transform& arm = *a.transform().Find("Arm");
    a.Play("Once", 0, 0.5f);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    Step(0.125f);
    EXPECT_NEAR(arm.localPosition().x, 6.25f, 1e-4f);
    Step(0.5f);
    EXPECT_EQ(r.log.size(), 1u);
    a.Play("Once", 0, 0);
    Step(0.125f);
    EXPECT_NEAR(arm.localPosition().x, 1.25f, 1e-4f);
    Step(0.25f, 4);
    EXPECT_EQ(r.log.size(), 2u);  // the end event again, for the second playback
    a.Play("Loop", 0, 0.25f);     // an event exactly at the start time fires
    Step(0.125f);
    EXPECT_EQ(r.log.back(), "Count 1");
}

TEST_F(AnimationTest, EventThatDeactivatesItsObjectStopsTheRestOfTheStep) {
    struct Hider : Component {
        int calls = 0;
        void Hit() {
            ++calls;
            object().SetActive(false);
        }
        static void Describe(Fields<Hider>& f) { f.Action("Hit", &Hider::Hit); }
    };
    Types::RegisterComponent<Hider>("AnimTestHider");
    Animator& a = MakeAnimator("animation/events.json", "Mask", {"Arm"});
    Hider& h = a.object().AddComponent<Hider>();
    Recorder& r = a.object().AddComponent<Recorder>();
    a.Play("Loop");
    Step(0.75f);  // Hit deactivates; Count and Speed of the same step do not fire
    EXPECT_EQ(h.calls, 1);
    EXPECT_TRUE(r.log.empty());
    Step(0.75f, 3);
    EXPECT_EQ(h.calls, 1);
}

}  // namespace
}  // namespace animtest
