/*
 * Checks when routines run, what they wait for and what ends them. A routine is a C++ coroutine
 * started on a component: its body runs at once to the first co_await, and the world's scheduler
 * resumes it during later frames until it finishes or its owner stops, is deactivated or is
 * destroyed. Guards held as locals write to the shared journal when the coroutine frame is
 * destroyed, so the order of steps, frame destruction and component callbacks can be compared as
 * one list. Tests usually run a frame and empty the journal before the part they check.
 */
#include <gtest/gtest.h>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recording.h"

namespace engine::testing {
namespace {

// Journals when the routine's frame is destroyed, so a test sees that it went (and when).
struct FrameGuard {
    std::string name;
    // Runs when the body finishes and also when a suspended routine is dropped, because destroying
    // a coroutine frame destroys its live locals.
    ~FrameGuard() { Note(name + " frame gone"); }
};

// The name is taken by value because a coroutine copies its parameters into its frame; a reference
// could dangle after the first wait. Steps("r", 2) notes "r 1", "r 2" and "r done", with one wait
// after each number.
Routine Steps(std::string name, int n) {
    FrameGuard guard{name};
    for (int i = 1; i <= n; ++i) {
        Note(name + " " + std::to_string(i));
        co_await NextFrame();
    }
    Note(name + " done");
}

TEST(Routine, RunsAtOnceUpToItsFirstWaitThenOneStepPerFrameAfterUpdate) {
    CoreWorld cw;
    Recorder& r = Recorded("Host", nullptr, true);
    cw.Frames(1);
    TakeJournal();
    r.StartRoutine(Steps("r", 2));
    EXPECT_EQ(TakeJournal(), (Lines{"r 1"}));
    cw.Frames(1);
    // The resume falls between Update and LateUpdate, so a routine sees the results of the same
    // frame's OnUpdate.
    EXPECT_EQ(TakeJournal(), (Lines{"Host.Fixed", "Host.Update", "r 2", "Host.LateUpdate"}));
    cw.Frames(2);
    EXPECT_EQ(TakeJournal(), (Lines{"Host.Fixed", "Host.Update", "r done", "r frame gone", "Host.LateUpdate",
                                    "Host.Fixed", "Host.Update", "Host.LateUpdate"}));
    EXPECT_EQ(cw.world.routines().count(), 0u);
}

TEST(Routine, SecondsWaitInScaledGameTime) {
    CoreWorld cw;
    Recorder& r = Recorded("Host");
    Time::SetScale(0.3f);
    // Negative means not resumed yet; the first check below relies on it.
    float realAtResume = -1, gameAtResume = -1;
    // The captures live in the lambda object, not in the coroutine frame, so the lambda is kept in
    // a variable that outlasts the waits. Calling a temporary lambda would leave the resumed body
    // with dangling captures.
    auto wait = [&]() -> Routine {
        co_await Seconds(1.0f);
        realAtResume = Time::realNow();
        gameAtResume = Time::now();
    };
    r.StartRoutine(wait());
    cw.Frames(195);  // 3.25 real seconds: 0.975 game seconds
    EXPECT_LT(realAtResume, 0);
    cw.Frames(10);
    // One game second at scale 0.3 takes 1 / 0.3 = 3.33 real seconds, about 200 frames. The
    // tolerance is one and a half frames, as a routine can only resume on a frame.
    EXPECT_NEAR(realAtResume, 1.0f / 0.3f, 1.5f / 60);
    EXPECT_GE(gameAtResume, 1.0f - 1e-4f);
    // A frame advances game time by 0.3 / 60 = 0.005 seconds, the most the wait may overshoot
    // apart from rounding.
    EXPECT_LT(gameAtResume, 1.0f + 0.3f / 60 + 1e-4f);
}

TEST(Routine, NextFixedStepResumesRightAfterEachPhysicsStep) {
    CoreWorld cw;
    Recorder& r = Recorded("Body", nullptr, true);
    cw.Frames(1);
    TakeJournal();
    int resumes = 0;
    auto steps = [&]() -> Routine {
        for (;;) {
            co_await NextFixedStep();
            ++resumes;
            Note("step");
        }
    };
    r.StartRoutine(steps());
    EXPECT_EQ(TakeJournal(), Lines{});
    cw.Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"Body.Fixed", "step", "Body.Update", "Body.LateUpdate"}));
    Time::SetScale(0.3f);
    const int before = r.fixedUpdates;
    cw.Frames(60);
    // The first resume came before the scale changed, so it is subtracted. Every later physics
    // step must match exactly one resume.
    EXPECT_EQ(resumes - 1, r.fixedUpdates - before);
    // 60 frames at scale 0.3 are 0.3 game seconds, which is 15 physics steps of 0.02 seconds.
    EXPECT_NEAR(resumes - 1, 15, 1);
}

TEST(Routine, ARoutineMayWaitForALoadAndKeepStepping) {
    // The shape of a scene-load routine: poll a flag once per physics step, then wait a while.
    CoreWorld cw;
    Recorder& r = Recorded("Loader");
    bool flag = false;
    int polls = 0;
    bool finished = false;
    auto load = [&]() -> Routine {
        while (!flag) {
            ++polls;
            co_await NextFixedStep();
        }
        co_await Seconds(0.5f);
        finished = true;
    };
    r.StartRoutine(load());
    cw.Frames(12);  // 10 physics steps
    // One poll happens inside StartRoutine and one after each of the 10 steps.
    EXPECT_NEAR(polls, 11, 1);
    flag = true;
    cw.Frames(29);  // the flag is seen at the next physics step, up to two frames later
    // 29 frames are 0.483 seconds, short of the half second even if the flag had been seen at
    // once. Five more make 0.567, enough even after a delay of two frames.
    EXPECT_FALSE(finished);
    cw.Frames(5);
    EXPECT_TRUE(finished);
}

// The values index the name table in PrintTo, so a new ending needs its text at the same position
// there.
enum class Ending {
    DeactivateOwner,
    DeactivateParent,
    DestroyOwner,
    DestroyParent,
    DestroyStarter,
    StopAll,
    // From another object's OnDestroy, while the end of the frame tears that one down.
    DestroyOwnerInTeardown,
    DestroyStarterInTeardown,
};
// Also an index into a table in PrintTo; keep both in the same order.
enum class WaitKind { Frame, Fixed, Seconds };

struct EndCase {
    Ending ending;
    WaitKind wait;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    const char* endings[] = {"deactivate owner",
                             "deactivate parent",
                             "destroy owner",
                             "destroy parent",
                             "destroy the starting component",
                             "stop all",
                             "destroy owner from another object's teardown",
                             "destroy the starting component from another object's teardown"};
    const char* waits[] = {"next frame", "next physics step", "seconds"};
    *os << endings[static_cast<int>(c.ending)] << " while waiting for " << waits[static_cast<int>(c.wait)];
}

class RoutineEnds : public ::testing::TestWithParam<EndCase> {};

// Reads its component when the frame goes, as a routine's locals may: ASan reports a frame that
// outlives its component's memory.
struct OwnedFrameGuard {
    Recorder& host;
    ~OwnedFrameGuard() { Note(host.label.empty() ? "r frame gone" : host.label + " frame gone"); }
};

// Never returns by itself, so the frame can only go because something outside ended the routine.
// One of the three conditions holds on each pass, giving one wait per "r step".
Routine Waiting(Recorder& host, WaitKind kind) {
    OwnedFrameGuard guard{host};
    for (int i = 0;; ++i) {
        Note("r step");
        if (kind == WaitKind::Frame) co_await NextFrame();
        if (kind == WaitKind::Fixed) co_await NextFixedStep();
        if (kind == WaitKind::Seconds) co_await Seconds(0.05f);
    }
}

TEST_P(RoutineEnds, WithoutFurtherStepsAndItsFrameGoesBeforeTheComponents) {
    const EndCase c = GetParam();
    CoreWorld cw;
    Recorder& parent = Recorded("Parent");
    Recorder& owner = Recorded("Owner", &parent.transform());
    cw.Frames(1);
    owner.StartRoutine(Waiting(owner, c.wait));
    cw.Frames(20);
    // Proves the routine was really stepping before it is ended. The slowest wait, 0.05 seconds,
    // is three frames, so 20 frames leave room for several steps.
    EXPECT_GT(std::count(Journal().begin(), Journal().end(), "r step"), 1);
    TakeJournal();

    switch (c.ending) {
        case Ending::DeactivateOwner:
            owner.object().SetActive(false);
            break;
        case Ending::DeactivateParent:
            parent.object().SetActive(false);
            break;
        case Ending::DestroyOwner:
            Destroy(owner.object());
            break;
        case Ending::DestroyParent:
            Destroy(parent.object());
            break;
        case Ending::DestroyStarter:
            // Destroys the component alone; its object and the object's transform stay.
            Destroy(&owner);
            break;
        case Ending::StopAll:
            owner.StopAllRoutines();
            break;
        case Ending::DestroyOwnerInTeardown:
        case Ending::DestroyStarterInTeardown: {
            Recorder& killer = Recorded("Killer");
            const bool wholeObject = c.ending == Ending::DestroyOwnerInTeardown;
            // The callback runs in the frame after this block has ended, so the flag is captured
            // by value. The owner is a reference to a component that still exists then.
            killer.onDestroy = [&owner, wholeObject](Recorder&) {
                if (wholeObject)
                    Destroy(owner.object());
                else
                    Destroy(&owner);
            };
            Destroy(killer.object());
            break;
        }
    }
    cw.Frames(1);
    Lines log = TakeJournal();
    ASSERT_FALSE(log.empty());
    // Deactivation disables first; destruction drops the routine before any teardown callback of
    // the routine's objects.
    const bool destroyed = c.ending != Ending::DeactivateOwner && c.ending != Ending::DeactivateParent &&
                           c.ending != Ending::StopAll;
    // The owner's label is empty, so its guard writes the plain "r frame gone".
    const auto gone = std::find(log.begin(), log.end(), "r frame gone");
    ASSERT_NE(gone, log.end());
    if (destroyed) {
        // rfind with position 0 matches only at the start of a line, which makes this a prefix
        // test. When only the component is destroyed the first match is its own Disable line.
        const auto teardown = std::find_if(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("Owner.", 0) == 0 || l.rfind("Parent.", 0) == 0;
        });
        EXPECT_LT(gone, teardown);
    } else {
        // Being last means any Disable line came earlier and nothing ran after the frame went.
        EXPECT_EQ(gone, log.end() - 1);
    }
    // A destroy from a teardown callback happens at the end of the frame: no step after it.
    const auto ended = std::find(log.begin(), log.end(), "Killer.Destroy");
    // Without a Killer the whole log must be free of steps. With one, the routine may still step
    // normally earlier in that frame, so counting starts at "Killer.Destroy".
    EXPECT_EQ(std::count(ended == log.end() ? log.begin() : ended, log.end(), "r step"), 0);
    EXPECT_EQ(cw.world.routines().count(), 0u);

    // Coming back to life does not resume an old routine.
    if (!destroyed) {
        owner.object().SetActive(true);
        parent.object().SetActive(true);
        cw.Frames(20);
        // After StopAll both objects were active all along, so activating them again causes no
        // callback. A deactivated parent brings its child back with it, parent first.
        const Lines enabled = c.ending == Ending::StopAll            ? Lines{}
                              : c.ending == Ending::DeactivateParent ? Lines{"Parent.Enable", "Owner.Enable"}
                                                                     : Lines{"Owner.Enable"};
        EXPECT_EQ(TakeJournal(), enabled);
    }
}

// A chosen subset of the pairs: deactivating and destroying the owner are tried with all three
// waits, the other endings with one or two.
INSTANTIATE_TEST_SUITE_P(Routine, RoutineEnds,
                         ::testing::Values(EndCase{Ending::DeactivateOwner, WaitKind::Frame},
                                           EndCase{Ending::DeactivateOwner, WaitKind::Fixed},
                                           EndCase{Ending::DeactivateOwner, WaitKind::Seconds},
                                           EndCase{Ending::DeactivateParent, WaitKind::Seconds},
                                           EndCase{Ending::DestroyOwner, WaitKind::Frame},
                                           EndCase{Ending::DestroyOwner, WaitKind::Fixed},
                                           EndCase{Ending::DestroyOwner, WaitKind::Seconds},
                                           EndCase{Ending::DestroyParent, WaitKind::Frame},
                                           EndCase{Ending::DestroyStarter, WaitKind::Frame},
                                           EndCase{Ending::DestroyStarter, WaitKind::Seconds},
                                           EndCase{Ending::StopAll, WaitKind::Seconds},
                                           EndCase{Ending::DestroyOwnerInTeardown, WaitKind::Seconds},
                                           EndCase{Ending::DestroyStarterInTeardown, WaitKind::Frame},
                                           EndCase{Ending::DestroyStarterInTeardown, WaitKind::Seconds}));

TEST(Routine, BelongsToTheComponentThatStartedItNotToItsSiblings) {
    CoreWorld cw;
    Object& o = Object::Create("O");
    Recorder& a = o.AddComponent<Recorder>();
    Recorder& b = o.AddComponent<Recorder>();
    // Both recorders sit on one object and would otherwise journal under the same name.
    a.label = "A";
    b.label = "B";
    cw.Frames(1);
    a.StartRoutine(Steps("a", 100));
    b.StartRoutine(Steps("b", 100));
    TakeJournal();
    a.StopAllRoutines();
    cw.Frames(1);
    // The stopped routine takes no further step, but its frame is not destroyed inside
    // StopAllRoutines: the line appears during the next frame, after the sibling's step.
    EXPECT_EQ(TakeJournal(), (Lines{"b 2", "a frame gone"}));

    // Destroying the component alone ends its routine before the component goes.
    a.StartRoutine(Steps("a2", 100));
    TakeJournal();
    Destroy(&a);
    cw.Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"b 3", "a2 frame gone", "A.Disable", "A.Destroy"}));
    // The one left is b's, still waiting in its loop.
    EXPECT_EQ(cw.world.routines().count(), 1u);
}

TEST(Routine, DeactivatedAndReactivatedBeforeItsWaitEndsStaysEnded) {
    CoreWorld cw;
    Recorder& r = Recorded("Blinker");
    bool resumed = false;
    auto wait = [&]() -> Routine {
        co_await Seconds(0.1f);
        resumed = true;
    };
    r.StartRoutine(wait());
    // Both switches happen with no frame between them, so the routine must be ended by the
    // deactivation itself. A scheduler that only looked at the active state when the 0.1 seconds
    // were up would resume it.
    r.object().SetActive(false);
    r.object().SetActive(true);
    cw.Frames(30);
    EXPECT_FALSE(resumed);
}

TEST(Routine, ThatDeactivatesOrDestroysItsOwnObjectRunsToItsNextWaitAndNoFurther) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        CoreWorld cw;
        Recorder& r = Recorded("Self");
        cw.Frames(1);
        TakeJournal();
        // Captures nothing and takes what it needs as parameters, which are stored in the
        // coroutine frame.
        auto self = [](Recorder& host, bool kill) -> Routine {
            FrameGuard guard{"r"};
            co_await NextFrame();
            if (kill)
                Destroy(host.object());
            else
                host.object().SetActive(false);
            Note("r after");
            co_await NextFrame();
            Note("r never");
        };
        r.StartRoutine(self(r, destroy));
        cw.Frames(5);
        // Destroy only marks the object, so "r after" comes before any teardown line.
        // SetActive(false) calls OnDisable on the spot, so there "Self.Disable" comes first. In
        // both cases the frame goes while waiting, and "r never" is not reached.
        EXPECT_EQ(TakeJournal(), destroy ? (Lines{"r after", "r frame gone", "Self.Disable", "Self.Destroy"})
                                         : (Lines{"Self.Disable", "r after", "r frame gone"}));
    }
}

TEST(Routine, AnInactiveObjectStartsNothingAndRoutinesStartedInCallbacksRunAtOnce) {
    CoreWorld cw;
    Object& o = Object::Create("Asleep");
    o.SetActive(false);
    Recorder& r = o.AddComponent<Recorder>();
    // Not even the first step runs, so there is no "asleep 1". There is no "asleep frame gone"
    // either, because the guard inside the body was never constructed.
    r.StartRoutine(Steps("asleep", 3));
    Recorder& host = Recorded("Host");
    cw.Frames(3);
    EXPECT_EQ(TakeJournal(), (Lines{"Host.Create", "Host.Enable", "Host.Start"}));
    EXPECT_EQ(cw.world.routines().count(), 0u);

    // A routine may start another; each belongs to the object it was started on.
    auto outer = [&]() -> Routine {
        Note("outer 1");
        // The inner routine runs to its first wait inside this call, so "inner 1" lands between
        // the two outer lines. On the next frame the outer one resumes first, as it was started
        // first.
        host.StartRoutine(Steps("inner", 1));
        Note("outer 2");
        co_await NextFrame();
        Note("outer 3");
    };
    host.StartRoutine(outer());
    cw.Frames(2);
    EXPECT_EQ(TakeJournal(),
              (Lines{"outer 1", "inner 1", "outer 2", "outer 3", "inner done", "inner frame gone"}));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST(Routine, ARoutineMayUnloadTheSceneOfAnotherWaitingRoutine) {
    CoreWorld cw;
    Recorder& a = Recorded("A");
    Scene& other = cw.world.CreateScene("Other");
    Object& b = cw.world.NewObject("B", &other);
    Recorder& rb = b.AddComponent<Recorder>();
    auto unload = [&]() -> Routine {
        co_await NextFrame();
        // The request comes from inside the scheduler's own pass, while b's routine is still due
        // to be resumed in the same frame.
        cw.world.UnloadSceneNow(other);
        Note("unloaded");
        co_await NextFrame();
        Note("a again");
    };
    a.StartRoutine(unload());
    rb.StartRoutine(Steps("b", 5));
    // Drops the creation lines and "b 1", which was written inside StartRoutine. OnStart has not
    // run yet, so the Start lines are still expected below.
    TakeJournal();
    cw.Frames(3);
    // The unload waits for the frame's safe point; b takes no step after the request.
    EXPECT_EQ(TakeJournal(),
              (Lines{"A.Start", "B.Start", "unloaded", "b frame gone", "B.Disable", "B.Destroy", "a again"}));
}

}  // namespace
}  // namespace engine::testing
