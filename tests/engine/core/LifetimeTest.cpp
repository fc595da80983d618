/*
 * Checks what happens when objects, components and scenes are destroyed, unloaded or misused,
 * often from inside a callback. Destruction has two stages: the request marks the target at once,
 * so a Ref to it tests false, and the teardown callbacks run later, at the end of the frame. The
 * tests drive frames through CoreWorld and compare the Recorder journal with a full expected list.
 * Misuse is caught by swapping in an assert handler that stores messages, so the code after the
 * assert also runs and its recovery can be checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "tests/engine/core/Recording.h"

namespace engine::testing {
namespace {

// Collects failed asserts instead of aborting, so a test sees them and the code's recovery path.
struct AssertLog {
    std::vector<std::string> messages;
    AssertHandler previous;
    AssertLog() {
        // The handler captures this, so the log must stay at one address while it is installed.
        // The previous handler is kept and put back by the destructor, which lets logs nest as
        // scopes do.
        previous = SetAssertHandler([this](const AssertFailure& f) { messages.emplace_back(f.message); });
    }
    ~AssertLog() { SetAssertHandler(std::move(previous)); }
};

TEST(Lifetime, ASceneUnloadedFromACallbackIsTornDownAtTheFramesSafePoint) {
    CoreWorld cw;
    Recorder& unloader = Recorded("Unloader", nullptr, true);
    Recorder& victim = Recorded("Victim", nullptr, true);  // later in the walk than the unloader
    Scene& other = cw.world.CreateScene("Other");
    Recorder& guest = cw.world.NewObject("Guest", &other).AddComponent<Recorder>();
    guest.frameCalls = true;
    Ref<Recorder> guestRef = &guest;
    // One frame gets creation, enabling and OnStart out of the way, so the journal taken next
    // leaves only the lines of the frame under test.
    cw.Frames(1);
    TakeJournal();
    unloader.onUpdate = [&](Recorder& self) {
        // A queued destroy plus an immediate unload used to free the victim under the walk.
        Destroy(victim.object());
        cw.world.UnloadSceneNow(other);
        EXPECT_FALSE(guestRef);  // marked at once
        self.onUpdate = nullptr;
    };
    cw.Frames(1);
    // All three get their fixed step before the unloader acts. From then on Victim and Guest are
    // marked, so neither gets an Update or LateUpdate, yet their Disable and Destroy wait until
    // the unloader's LateUpdate has run.
    EXPECT_EQ(TakeJournal(), (Lines{"Unloader.Fixed", "Victim.Fixed", "Guest.Fixed", "Unloader.Update",
                                    "Unloader.LateUpdate", "Victim.Disable", "Victim.Destroy",
                                    "Guest.Disable", "Guest.Destroy"}));
    EXPECT_EQ(cw.world.loadedScenes().size(), 1u);
    // Only the unloader is left: Victim was destroyed and Guest went with its scene.
    EXPECT_EQ(cw.world.objectCount(), 1u);
}

TEST(Lifetime, LoadSceneNowFromACallbackIsRefusedWithTheCallToUseInstead) {
    CoreWorld cw;
    // The loader stands in for reading a file: it fills the scene it is given and returns an empty
    // string, which means no error.
    cw.world.SetSceneLoader([](World& w, Scene& s, const std::string&) {
        w.NewObject("Loaded", &s).AddComponent<Recorder>();
        return std::string();
    });
    // A starting text that matches neither search below makes the test fail if the callback never
    // runs.
    std::string error = "not called";
    Recorded("Loader").onUpdate = [&](Recorder& self) {
        error = cw.world.LoadSceneNow("scenes/Other.json");
        self.onUpdate = nullptr;
    };
    cw.Frames(2);
    EXPECT_NE(error.find("LoadSceneNow was called from a callback"), std::string::npos) << error;
    EXPECT_NE(error.find("Scenes::LoadAdditiveAsync"), std::string::npos) << error;
    EXPECT_EQ(cw.world.loadedScenes().size(), 1u);
    // Outside the frame it loads at once.
    EXPECT_EQ(cw.world.LoadSceneNow("scenes/Other.json"), "");
    EXPECT_EQ(cw.world.loadedScenes().size(), 2u);
}

TEST(Lifetime, AnObjectBeingTornDownTakesNoComponentOrChildAndWhatWasRefusedGoesWithIt) {
    CoreWorld cw;
    // Declared after the world, so it is destroyed first: the previous handler is back in place
    // before the world is torn down.
    AssertLog asserts;
    Recorder& dying = Recorded("Dying");
    dying.onDestroy = [](Recorder& self) {
        // AddComponent still returns a usable reference after the refusal, which is why setting
        // the label here works. The label would show up as "Late." lines in the journal if the
        // component were ever given a callback.
        self.object().AddComponent<Recorder>().label = "Late";
        Recorded("LateChild", &self.transform());
    };
    cw.Frames(1);
    TakeJournal();
    Destroy(dying.object());
    cw.Frames(2);
    // An ASSERT, because the next checks index the first two messages. They arrive in the order of
    // the calls in onDestroy: component first, then child.
    ASSERT_GE(asserts.messages.size(), 2u);
    EXPECT_NE(asserts.messages[0].find("'Dying' is being destroyed and takes no new component"),
              std::string::npos)
        << asserts.messages[0];
    EXPECT_NE(asserts.messages[1].find("'Dying' is being destroyed and takes no child ('LateChild')"),
              std::string::npos)
        << asserts.messages[1];
    // Neither the late component nor the late child ever lives.
    EXPECT_EQ(TakeJournal(), (Lines{"Dying.Disable", "Dying.Destroy"}));
    EXPECT_EQ(cw.world.objectCount(), 0u);
}

// Switches itself off as it is switched on, and back on as it is switched off.
class Flipper : public Component {
  public:
    // Each callback undoes the switch that caused it, so the pair would go on without end unless
    // the engine cuts it off with an assert.
    void OnEnable() override { SetEnabled(false); }
    void OnDisable() override { SetEnabled(true); }
};

// Exists only to be a second type that claims the content name "Recorder".
class Twin : public Component {
  public:
    static void Describe(Fields<Twin>&) {}
};

struct ProgrammerError {
    const char* name;
    // Takes no world: Object::Create works on the current one, so the test must build its
    // CoreWorld before running this.
    std::function<void()> act;
    const char* message;
};

void PrintTo(const ProgrammerError& c, std::ostream* os) {
    *os << c.name;
}

class ProgrammerErrors : public ::testing::TestWithParam<ProgrammerError> {};

TEST_P(ProgrammerErrors, ReachTheAssertHandlerAndTheCallerRecovers) {
    CoreWorld cw;
    AssertLog asserts;
    GetParam().act();
    ASSERT_FALSE(asserts.messages.empty());
    // Only the first message is compared, so an action's setup must not raise an assert of its own
    // before the expected one.
    EXPECT_NE(asserts.messages[0].find(GetParam().message), std::string::npos) << asserts.messages[0];
    cw.Frames(2);  // and the world carries on
}

INSTANTIATE_TEST_SUITE_P(
    Assert, ProgrammerErrors,
    ::testing::Values(ProgrammerError{"a component that flips itself in OnEnable and OnDisable",
                                      [] { Object::Create("Flip").AddComponent<Flipper>(); },
                                      "keep switching"},
                      ProgrammerError{"two types under one content name",
                                      [] {
                                          // CoreWorld has already registered this same pair.
                                          // Repeating it must stay silent, since the first message
                                          // has to come from the Twin line.
                                          Types::RegisterComponent<Recorder>("Recorder");
                                          Types::RegisterComponent<Twin>("Recorder");
                                      },
                                      "two types are registered under one content name"},
                      ProgrammerError{"a parent cycle",
                                      [] {
                                          Object& a = Object::Create("A");
                                          Object& b = Object::Create("B", &a.transform());
                                          // B is already a child of A, so making B the parent of A
                                          // would close a loop.
                                          a.transform().SetParent(&b.transform());
                                      },
                                      "cycle"},
                      ProgrammerError{"a component added to an object after its Destroy",
                                      [] {
                                          Object& o = Object::Create("Doomed");
                                          Destroy(o);
                                          // Past the assert it goes with its object, never seen alive.
                                          EXPECT_FALSE(Ref<Recorder>(&o.AddComponent<Recorder>()));
                                      },
                                      "'Doomed' is being destroyed and takes no new component"},
                      ProgrammerError{"a child put under an object after its Destroy",
                                      [] {
                                          Object& o = Object::Create("Doomed");
                                          Object& kid = Object::Create("Kid");
                                          Destroy(o);
                                          // Reaches the refusal through SetParent on an existing
                                          // root object, where the teardown test above reaches it
                                          // by creating a child.
                                          kid.transform().SetParent(&o.transform());
                                      },
                                      "'Doomed' is being destroyed and takes no child ('Kid')"},
                      ProgrammerError{"a Ref used after its target went",
                                      [] {
                                          Recorder& r = Recorded("Gone");
                                          Ref<Recorder> ref = &r;
                                          Destroy(r.object());
                                          (void)ref.operator->();
                                      },
                                      "Ref used after its target was destroyed"}));

TEST(Assert, TheDefaultHandlerSaysWhatFailedAndAborts) {
    // The statement runs in a child process with no AssertLog installed, so the default handler is
    // the one that answers. The expected text is a regular expression, hence the escaped
    // parentheses and plus sign.
    EXPECT_DEATH(ENGINE_ASSERT(1 + 1 == 3, "arithmetic is broken"),
                 "assertion failed: arithmetic is broken \\(1 \\+ 1 == 3\\)");
}

}  // namespace
}  // namespace engine::testing
