/*
 * Pins down when component callbacks run: creation, enabling, start, physics steps, updates and
 * teardown. Recorders append a line per callback to a journal, and TakeJournal returns the lines
 * and empties it, so an expectation covers what happened since the last call. Changes of activity
 * take effect at once, while starts and updates happen inside Frames and teardown waits for the
 * end of a frame. Other tests cover the scaled clock, delayed destruction and lookups by tag or
 * component.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/engine/core/Recording.h"

namespace engine::testing {
namespace {

TEST(Lifecycle, CreationWaitsUntilTheObjectIsFirstActiveInTheHierarchy) {
    CoreWorld cw;
    Object& root = Object::Create("Root");
    Object& child = Object::Create("Child", &root.transform());
    // Deactivated before the recorders are added, so the grandchild is active itself but held back
    // by its parent.
    child.SetActive(false);
    Object& grandchild = Object::Create("Grandchild", &child.transform());
    root.AddComponent<Recorder>();
    child.AddComponent<Recorder>();
    grandchild.AddComponent<Recorder>();
    // The root is active, so AddComponent creates and enables its recorder on the spot.
    EXPECT_EQ(TakeJournal(), (Lines{"Root.Create", "Root.Enable"}));
    EXPECT_FALSE(grandchild.activeInHierarchy());
    EXPECT_TRUE(grandchild.activeSelf());

    cw.Frames(2);
    EXPECT_EQ(TakeJournal(), (Lines{"Root.Start"}));
    EXPECT_EQ(child.GetComponent<Recorder>()->updates, 0);

    // Activation reaches the whole subtree, parents first; OnStart waits for the next frame.
    child.SetActive(true);
    EXPECT_EQ(TakeJournal(),
              (Lines{"Child.Create", "Child.Enable", "Grandchild.Create", "Grandchild.Enable"}));
    // Waking the child does not update it. That takes a frame.
    EXPECT_EQ(child.GetComponent<Recorder>()->updates, 0);
    cw.Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"Child.Start", "Grandchild.Start"}));
    EXPECT_EQ(grandchild.GetComponent<Recorder>()->updates, 1);

    // Deactivating the root disables the subtree; reactivating enables it, never creating or
    // starting anything twice.
    root.SetActive(false);
    EXPECT_EQ(TakeJournal(), (Lines{"Root.Disable", "Child.Disable", "Grandchild.Disable"}));
    EXPECT_FALSE(grandchild.activeInHierarchy());
    cw.Frames(1);
    // Two frames before the child woke and one after it make 3. The frame spent inactive adds
    // nothing, and the one after reactivation makes 4.
    EXPECT_EQ(root.GetComponent<Recorder>()->updates, 3);
    root.SetActive(true);
    cw.Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"Root.Enable", "Child.Enable", "Grandchild.Enable"}));
    EXPECT_EQ(root.GetComponent<Recorder>()->updates, 4);
}

// Creation depends on the object being active, while enabling and starting also need the
// component's own switch. Both switches are set before the object wakes.
TEST(Lifecycle, DisabledComponentIsCreatedButNotEnabledOrStarted) {
    CoreWorld cw;
    Object& o = Object::Create("O");
    o.SetActive(false);
    Recorder& r = o.AddComponent<Recorder>();
    r.SetEnabled(false);
    o.SetActive(true);
    cw.Frames(2);
    EXPECT_EQ(TakeJournal(), (Lines{"O.Create"}));
    EXPECT_EQ(r.updates, 0);
    r.SetEnabled(true);
    // The first frame after enabling supplies the missing start and one update.
    cw.Frames(1);
    r.SetEnabled(false);
    EXPECT_EQ(TakeJournal(), (Lines{"O.Enable", "O.Start", "O.Disable"}));
    EXPECT_EQ(r.updates, 1);
}

TEST(Lifecycle, FrameCallbacksRunStartThenUpdateThenLateUpdate) {
    CoreWorld cw;
    // The last argument makes the per-frame callbacks appear in the journal. Recorders made
    // without it, such as Doomed further down, show only creation, start and teardown.
    Recorded("A", nullptr, true);
    Recorded("B", nullptr, true);
    TakeJournal();
    cw.Frames(1);
    // 1/60 s is less than one physics step, so the first frame has none.
    EXPECT_EQ(TakeJournal(),
              (Lines{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    // One made during a physics step starts after the steps, before the frame's OnUpdate.
    Object* made = nullptr;
    // Makes one more recorder during the first physics step it sees. The pointer to the caller's
    // variable both reports the new object and stops a second one from being made.
    struct Maker : Component {
        Object** made;
        explicit Maker(Object** m) : made(m) {}
        void OnFixedUpdate() override {
            if (!*made) *made = &Recorded("C", nullptr, true).object();
        }
    };
    Object::Create("Maker").AddComponent<Maker>(&made);
    // Two frames add up to about 0.033 s, which covers one physics step of 0.02 s, so the Fixed
    // lines first appear here.
    cw.Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"A.Fixed", "B.Fixed", "C.Create", "C.Enable", "C.Start", "A.Update",
                                    "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
}

TEST(Lifecycle, DestroyKillsRefsAtOnceAndTearsDownChildrenFirstAtTheEndOfTheFrame) {
    CoreWorld cw;
    Recorder& root = Recorded("Root");
    Recorder& child = Recorded("Child", &root.transform());
    Recorder& other = Recorded("Other", nullptr, true);
    // Refs to the parent and to a component of its child are both kept, since destroying the
    // parent has to end them together.
    Ref<Object> rootRef = &root.object();
    Ref<Recorder> childRef = &child;
    cw.Frames(1);
    TakeJournal();

    // Destroyed from a callback in the middle of the frame: refs die at once, teardown waits.
    other.onUpdate = [&](Recorder&) {
        Destroy(rootRef.get());
        EXPECT_FALSE(rootRef);
        EXPECT_FALSE(childRef);
    };
    cw.Frames(1);
    // The subtree is torn down after the last LateUpdate, the child before the root, and a
    // component is disabled before it is destroyed.
    EXPECT_EQ(TakeJournal(), (Lines{"Other.Fixed", "Other.Update", "Other.LateUpdate", "Child.Disable",
                                    "Child.Destroy", "Root.Disable", "Root.Destroy"}));
    // The callback uses the refs to a root that is now gone, so it is taken off before the next
    // frame.
    other.onUpdate = nullptr;
    cw.Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"Other.Fixed", "Other.Update", "Other.LateUpdate"}));
    // Root and Child have left the world, and only Other remains.
    EXPECT_EQ(cw.world.objectCount(), 1u);
}

// OnDestroy is the counterpart of OnCreate. An object that never woke had no OnCreate, so it gets
// neither OnDisable nor OnDestroy.
TEST(Lifecycle, ObjectsThatNeverBecameActiveAreDestroyedWithoutCallbacks) {
    CoreWorld cw;
    Object& o = Object::Create("Sleeper");
    o.SetActive(false);
    o.AddComponent<Recorder>();
    Destroy(o);
    cw.Frames(1);
    EXPECT_EQ(TakeJournal(), Lines{});
}

TEST(Lifecycle, DestroyingOneComponentLeavesItsObject) {
    CoreWorld cw;
    Object& o = Object::Create("O");
    Recorder& a = o.AddComponent<Recorder>();
    a.label = "A";
    Recorder& b = o.AddComponent<Recorder>();
    b.label = "B";
    Ref<Recorder> aRef = &a;
    TakeJournal();
    Destroy(&a);
    EXPECT_FALSE(aRef);
    EXPECT_TRUE(o.IsAlive());
    cw.Frames(1);
    // A was destroyed before the frame began, so it never starts, but its Disable and Destroy
    // still wait for the end of that frame.
    EXPECT_EQ(TakeJournal(), (Lines{"B.Start", "A.Disable", "A.Destroy"}));
    EXPECT_EQ(o.GetComponents<Recorder>(), std::vector<Recorder*>{&b});
    Destroy(&o.transform());  // never removed
    cw.Frames(1);
    EXPECT_TRUE(o.IsAlive());
}

TEST(Lifecycle, ChangesMadeInsideCallbacksTakeEffectWithoutDisturbingTheWalk) {
    CoreWorld cw;
    Recorder& changer = Recorded("Changer", nullptr, true);
    Recorder& victim = Recorded("Victim", nullptr, true);
    Recorder& sleeper = Recorded("Sleeper", nullptr, true);
    Recorder& chained = Recorded("Chained", nullptr, true);
    Ref<Object> chainedRef = &chained.object();
    // Tearing one object down may destroy another; it goes in the same flush.
    victim.onDestroy = [chainedRef](Recorder&) { Destroy(chainedRef.get()); };
    Ref<Object> spawned;
    // Changer is first in the update order, so what it does here meets objects whose turn in the
    // same walk is still to come.
    changer.onUpdate = [&](Recorder& self) {
        Destroy(victim.object());
        sleeper.object().SetActive(false);
        spawned = &Recorded("Spawned", nullptr, true).object();
        self.onUpdate = nullptr;
    };
    TakeJournal();
    // Victim and Sleeper lose their update because Changer acts before their turn. Spawned is
    // created at once but not started, as the starts of this frame are over. Chained keeps its
    // whole frame, since it is destroyed only when Victim is torn down.
    cw.Frames(1);
    EXPECT_EQ(TakeJournal(),
              (Lines{"Changer.Start", "Victim.Start", "Sleeper.Start", "Chained.Start", "Changer.Update",
                     "Sleeper.Disable", "Spawned.Create", "Spawned.Enable", "Chained.Update",
                     "Changer.LateUpdate", "Chained.LateUpdate", "Victim.Disable", "Victim.Destroy",
                     "Chained.Disable", "Chained.Destroy"}));
    cw.Frames(1);
    // Started before the physics steps of its first full frame, never stepped before OnStart.
    EXPECT_EQ(TakeJournal(), (Lines{"Spawned.Start", "Changer.Fixed", "Spawned.Fixed", "Changer.Update",
                                    "Spawned.Update", "Changer.LateUpdate", "Spawned.LateUpdate"}));
    EXPECT_TRUE(spawned);
}

// Both objects change their own state inside OnCreate, before OnEnable would have followed.
TEST(Lifecycle, AComponentMayDeactivateOrDestroyItsOwnObjectDuringCreation) {
    CoreWorld cw;
    Object& a = Object::Create("Hider");
    a.SetActive(false);
    a.AddComponent<Recorder>().onCreate = [](Recorder& r) { r.object().SetActive(false); };
    Object& b = Object::Create("Quitter");
    b.SetActive(false);
    b.AddComponent<Recorder>().onCreate = [](Recorder& r) { Destroy(r.object()); };
    a.SetActive(true);
    b.SetActive(true);
    cw.Frames(1);
    // Neither is enabled: the hider is inactive again and the quitter is already dying. That is
    // why the quitter has a Destroy line but no Disable line.
    EXPECT_EQ(TakeJournal(), (Lines{"Hider.Create", "Quitter.Create", "Quitter.Destroy"}));
    // Waking the hider again only enables it, because creation happens once.
    a.SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"Hider.Enable"}));
}

// The expected steps are the scaled time divided by 0.02 s. At scale 0.3, 60 frames of 1/60 s make
// 0.3 s of game time, which is 15 steps.
struct StepCase {
    float scale;
    float frameDt;
    int frames;
    int steps;  // expected physics steps, give or take one for rounding
};

// Names the failing row by its clock settings instead of raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << "scale " << c.scale << ", " << c.frames << " frames of " << c.frameDt << " s";
}

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, PhysicsStepsFollowTheScaledClock) {
    const StepCase c = GetParam();
    CoreWorld cw;
    Recorder& r = Recorded("Body");
    // A negative delta cannot come from the clock, so -1 left here would mean that no physics step
    // ran.
    float fixedDelta = -1;
    struct Probe : Component {
        float* seen;
        explicit Probe(float* s) : seen(s) {}
        // Inside a physics step Time::delta() gives the fixed step and not the length of the
        // frame.
        void OnFixedUpdate() override { *seen = Time::delta(); }
    };
    r.object().AddComponent<Probe>(&fixedDelta);
    Time::SetScale(c.scale);
    cw.Frames(c.frames, c.frameDt);
    EXPECT_NEAR(r.fixedUpdates, c.steps, 1);
    // Game time follows the scale and real time does not: at scale 0.3 one second of frames moves
    // them by 0.3 and 1.
    EXPECT_NEAR(Time::now(), c.scale * c.frameDt * static_cast<float>(c.frames), 1e-3);
    EXPECT_NEAR(Time::realNow(), c.frameDt * static_cast<float>(c.frames), 1e-3);
    if (c.steps > 0) {
        EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
    }
    // After the frames the delta is the scaled frame length again. It stays uncut in the row with
    // one-second frames, although the physics steps there are limited.
    EXPECT_FLOAT_EQ(Time::delta(), c.frameDt * c.scale);
}

// In the last row a one-second frame would owe 50 steps. Two such frames run 8 each, which gives
// 16.
INSTANTIATE_TEST_SUITE_P(Time, FixedSteps,
                         ::testing::Values(StepCase{1.0f, 1.0f / 60, 60, 50},  // one second
                                           StepCase{0.3f, 1.0f / 60, 60, 15},  // slow motion
                                           StepCase{2.0f, 1.0f / 60, 60, 100},
                                           StepCase{0.0f, 1.0f / 60, 60, 0},
                                           // A stall runs at most 8 steps and then drops the debt.
                                           StepCase{1.0f, 1.0f, 2, 16}));

// The delay is measured on the scaled clock, so halving the scale doubles the number of frames it
// takes.
TEST(Lifecycle, DelayedDestroyCountsGameTime) {
    CoreWorld cw;
    Recorder& r = Recorded("Doomed");
    Ref<Object> ref = &r.object();
    Time::SetScale(0.5f);
    Destroy(r.object(), 1.0f);  // two real seconds at half speed
    // 115 frames of 1/60 s at half speed are about 0.96 s of game time, just short of the delay.
    // Ten more bring it to about 1.04 s.
    cw.Frames(115);
    EXPECT_TRUE(ref);
    cw.Frames(10);
    EXPECT_FALSE(ref);
    EXPECT_EQ(TakeJournal(),
              (Lines{"Doomed.Create", "Doomed.Enable", "Doomed.Start", "Doomed.Disable", "Doomed.Destroy"}));
}

// The direct Destroy acts at the end of the first frame. The timer falls due about six frames in
// and must not add a second Disable and Destroy.
TEST(Lifecycle, DelayedDestroyOfAnObjectAlreadyGoneIsSkipped) {
    CoreWorld cw;
    Recorder& r = Recorded("Twice");
    Destroy(r.object(), 0.1f);
    Destroy(r.object());
    cw.Frames(30);
    // There is no Start line, because the object was already dying when its first frame began.
    EXPECT_EQ(TakeJournal(), (Lines{"Twice.Create", "Twice.Enable", "Twice.Disable", "Twice.Destroy"}));
}

// Tag searches leave out inactive objects. Component lookups do so too, unless their argument is
// true.
TEST(Lifecycle, TagsAndComponentLookupsRespectActivity) {
    CoreWorld cw;
    Recorder& root = Recorded("Root");
    Object& hidden = Object::Create("Hidden", &root.transform());
    hidden.SetTag("Enemy");
    Recorder& deep = Recorded("Deep", &hidden.transform());
    // Deep stays active itself but becomes inactive in the hierarchy, so it drops out of the
    // default lookups together with its parent.
    hidden.SetActive(false);
    Object& shown = Object::Create("Shown");
    shown.SetTag("Enemy");

    EXPECT_EQ(FindWithTag("Enemy"), &shown);
    EXPECT_EQ(FindAllWithTag("Enemy"), std::vector<Object*>{&shown});
    EXPECT_EQ(FindWithTag("Nobody"), nullptr);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(), std::vector<Recorder*>{&root});
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{&root, &deep}));
    EXPECT_EQ(deep.GetComponentInParent<Recorder>(), &root);  // the inactive ones are passed over
    // With inactive ones included, the search upwards begins at the component's own object, so
    // Deep finds itself before Root.
    EXPECT_EQ(deep.GetComponentInParent<Recorder>(true), &deep);
    EXPECT_EQ(hidden.GetComponentInChildren<Recorder>(true), &deep);
    hidden.SetActive(true);
    // Once active again, the object created earlier comes first in the result.
    EXPECT_EQ(FindAllWithTag("Enemy"), (std::vector<Object*>{&hidden, &shown}));
}

}  // namespace
}  // namespace engine::testing
