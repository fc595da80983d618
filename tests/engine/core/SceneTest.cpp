/*
 * Drives scene loading, unloading and content validation against the fixtures and checks what the
 * objects went through. Each test builds a SceneWorld, which loads build scene 0 at once, then
 * asks for further work through Scenes and steps frames until the returned operation reports
 * isDone. Recorder components write their callbacks to one shared journal. TakeJournal hands over
 * the entries and empties it, so every comparison covers just what happened since the previous
 * take. Messages logged meanwhile collect in the fixture's error list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Recording.h"

namespace engine::testing {
namespace {

// Whole-line match anywhere in the log, for checks where order and other entries do not matter.
bool Has(const Lines& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// The main scene of tests/fixtures/core loaded at once; errors go to `errors`, not stderr.
struct SceneWorld {
    World world;
    Lines errors;
    // Put back by the destructor body, before the members go: the installed sink captures `this`
    // and writes to `errors`, which is destroyed ahead of `world`.
    Log::Sink previous;

    // The order matters: Recorder is registered and the sink and asset root are set before
    // anything loads, since the scenes use that component and their files lie under that root. The
    // checks are EXPECT because ASSERT macros cannot be used in a constructor.
    SceneWorld() {
        Types::RegisterComponent<Recorder>("Recorder");
        Journal().clear();
        // The level is ignored, so a message of any level that reaches the sink counts. The text
        // is copied because a string_view does not own it.
        previous = Log::SetSink([this](LogLevel, std::string_view m) { errors.emplace_back(m); });
        Assets::Clear();
        Assets::SetRoot(SLOWFIRE_FIXTURES_DIR "/core");
        InstallContent(world);
        EXPECT_EQ(LoadBuildList(world), "");
        EXPECT_EQ(world.LoadSceneNow(world.buildList()[0], 0), "");
    }
    ~SceneWorld() {
        Log::SetSink(std::move(previous));
        Journal().clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0f / 60.0f);
    }
    // First living object of that name, or null. Inactive objects are found too, which the unload
    // test needs for Zone.
    Object* Find(const std::string& name) {
        for (Object* o : world.objects())
            if (o->IsAlive() && o->name() == name) return o;
        return nullptr;
    }
};

TEST(Scenes, LoadingRunsCreationInFileOrderOnceEveryObjectExists) {
    SceneWorld sw;
    // Each object is enabled right after its own creation, before the next one is created. There
    // is no Start entry yet: that comes with the first frame.
    EXPECT_EQ(TakeJournal(), (Lines{"Hub.Create", "Hub.Enable", "Panel.Create", "Panel.Enable",
                                    "Keeper.Create", "Keeper.Enable"}));
    ASSERT_NE(Scenes::active(), nullptr);
    EXPECT_EQ(Scenes::active()->buildIndex(), 0);
    EXPECT_EQ(Scenes::active()->name(), "main");
    // The count includes entries that cannot be loaded, such as 2 and 3, which the failing cases
    // below use.
    EXPECT_EQ(Scenes::buildCount(), 5);
    EXPECT_EQ(Scenes::active()->roots(), (std::vector<Object*>{sw.Find("Hub"), sw.Find("Keeper")}));
}

TEST(Scenes, AdditiveLoadIsDoneOnALaterFrameAndRunTimeObjectsJoinTheActiveScene) {
    SceneWorld sw;
    Scene* main = Scenes::active();
    std::shared_ptr<AsyncOperation> op;
    Recorder& hub = *sw.Find("Hub")->GetComponent<Recorder>();
    hub.onUpdate = [&](Recorder& self) {
        op = Scenes::LoadAdditiveAsync(1);
        // Without this the second frame would ask for the same scene again.
        self.onUpdate = nullptr;
    };
    sw.Frames(1);
    ASSERT_TRUE(op);
    // The request came from inside this frame's update, so the scene must stay invisible until the
    // next frame: no lookup by index, no callbacks.
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(Scenes::ByBuildIndex(1), nullptr);
    EXPECT_FALSE(Has(TakeJournal(), "Controller.Create"));

    sw.Frames(1);
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(op->error, "");
    Scene* level = Scenes::ByBuildIndex(1);
    ASSERT_NE(level, nullptr);
    const Lines log = TakeJournal();
    EXPECT_TRUE(Has(log, "Controller.Create") && Has(log, "Controller.Enable"));
    EXPECT_FALSE(Has(log, "Zone.Create"));  // authored inactive
    ASSERT_NE(sw.Find("Controller"), nullptr);
    EXPECT_EQ(sw.Find("Controller")->scene(), level);
    EXPECT_EQ(Scenes::active(), main);  // loading beside does not change the active scene
    EXPECT_EQ(Scenes::loaded().size(), 2u);

    Scenes::SetActive(level);
    EXPECT_EQ(Scenes::active(), level);
    EXPECT_EQ(Object::Create("Spawned").scene(), level);
    Object* pickup = Instantiate(Assets::LoadTemplate("templates/pickup.json"));
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->scene(), level);
    // A parent outweighs the active scene: although the level is active, children of Hub and Panel
    // belong to main.
    EXPECT_EQ(Object::Create("UnderHub", &sw.Find("Hub")->transform()).scene(), main);
    Object* underHub =
        Instantiate(Assets::LoadTemplate("templates/pickup.json"), &sw.Find("Panel")->transform());
    ASSERT_NE(underHub, nullptr);
    EXPECT_EQ(underHub->scene(), main);
    EXPECT_EQ(TakeJournal(), (Lines{"Pickup.Create", "Pickup.Enable", "Pickup.Create", "Pickup.Enable"}));
}

TEST(Scenes, ReplaceLoadKeepsOnlyTheSurvivors) {
    SceneWorld sw;
    Object& keeper = *sw.Find("Keeper");
    keeper.SurviveSceneChanges();
    // These references turn false once their object is destroyed, so they can be tested after the
    // load where a plain pointer could not.
    Ref<Object> hub = sw.Find("Hub"), panel = sw.Find("Panel"), kept = &keeper;
    TakeJournal();

    auto op = Scenes::Load(1);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(hub);
    sw.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(hub);
    EXPECT_FALSE(panel);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->scene(), &sw.world.survivorScene());
    EXPECT_EQ(Scenes::ByBuildIndex(0), nullptr);
    ASSERT_NE(Scenes::active(), nullptr);
    EXPECT_EQ(Scenes::active()->buildIndex(), 1);
    EXPECT_EQ(Scenes::loaded(), std::vector<Scene*>{Scenes::active()});
    // One frame in order: the old objects still get their Start, the new scene is created, and
    // after that the old one is torn down with the child Panel before its parent Hub. Keeper has
    // no Disable or Destroy entry because it survived.
    EXPECT_EQ(TakeJournal(),
              (Lines{"Hub.Start", "Panel.Start", "Keeper.Start", "Controller.Create", "Controller.Enable",
                     "Panel.Disable", "Panel.Destroy", "Hub.Disable", "Hub.Destroy"}));
    // The survivor keeps its component state and gets exactly one update per frame, neither
    // skipped nor doubled.
    const int updates = kept->GetComponent<Recorder>()->updates;
    sw.Frames(3);
    EXPECT_EQ(kept->GetComponent<Recorder>()->updates, updates + 3);
    EXPECT_EQ(FindWithTag("Keeper"), kept.get());
}

TEST(Scenes, UnloadInTheBackgroundEndsItsObjectsAndTheirRoutines) {
    SceneWorld sw;
    Scene* main = Scenes::active();
    auto load = Scenes::LoadAdditiveAsync(1);
    sw.Frames(2);
    ASSERT_TRUE(load->isDone);
    // Makes the scene about to be unloaded the active one, so that the unload has to hand that
    // role back to main.
    Scenes::SetActive(Scenes::ByBuildIndex(1));
    Ref<Object> controller = sw.Find("Controller");
    Ref<Object> zone = sw.Find("Zone");
    ASSERT_TRUE(controller && zone);
    bool resumed = false;
    // A coroutine lambda keeps its captures in the lambda object, not in the coroutine frame, so
    // it needs a named variable that outlives the routine.
    auto wait = [&]() -> Routine {
        co_await Seconds(0.1f);
        resumed = true;
    };
    controller->GetComponent<Recorder>()->StartRoutine(wait());
    TakeJournal();

    auto unload = Scenes::UnloadAsync(1);
    EXPECT_FALSE(unload->isDone);
    EXPECT_TRUE(controller);
    sw.Frames(1);
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(unload->error, "");
    EXPECT_FALSE(controller);
    EXPECT_FALSE(zone);
    EXPECT_EQ(Scenes::ByBuildIndex(1), nullptr);
    EXPECT_EQ(Scenes::active(), main);
    EXPECT_EQ(TakeJournal(), (Lines{"Controller.Disable", "Controller.Destroy"}));  // Zone never woke
    // Ten frames of 1/60 s are about 0.167 s, past the 0.1 s wait, so a routine that had outlived
    // its owner would have resumed by now.
    sw.Frames(10);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(sw.world.routines().count(), 0u);

    // Unloading a scene that is not loaded still returns an operation, which finishes with an
    // error.
    auto again = Scenes::UnloadAsync(1);
    sw.Frames(1);
    EXPECT_TRUE(again->isDone);
    EXPECT_NE(again->error, "");
}

struct FailedLoad {
    int buildIndex;
    bool additive;
    std::string error;  // a part of the one error line
};

// GoogleTest finds this by argument lookup and prints a case as "additive 2" instead of its raw
// bytes.
void PrintTo(const FailedLoad& c, std::ostream* os) {
    *os << (c.additive ? "additive " : "replace ") << c.buildIndex;
}

class ScenesFailing : public ::testing::TestWithParam<FailedLoad> {};

TEST_P(ScenesFailing, LeaveTheLoadedScenesAsTheyWereAndRunNoCallback) {
    const FailedLoad c = GetParam();
    SceneWorld sw;
    Ref<Object> hub = sw.Find("Hub");
    const size_t objects = sw.world.objectCount();
    TakeJournal();
    auto op = c.additive ? Scenes::LoadAdditiveAsync(c.buildIndex) : Scenes::Load(c.buildIndex);
    sw.Frames(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(op->error.find(c.error), std::string::npos) << op->error;
    EXPECT_EQ(op->error.find('\n'), std::string::npos) << op->error;
    // Exactly one message, equal to the operation's error: a failure is reported once and nothing
    // else is logged beside it.
    EXPECT_EQ(sw.errors, Lines{op->error});
    EXPECT_TRUE(hub);
    EXPECT_EQ(Scenes::loaded().size(), 1u);
    EXPECT_EQ(Scenes::active()->buildIndex(), 0);
    // In broken.json the bad field sits in object 1, so object 0 must not be left behind either.
    EXPECT_EQ(sw.world.objectCount(), objects);
    // The Start entries show that frames kept running. A Create, Disable or Destroy entry would
    // mean the load had touched something.
    EXPECT_EQ(TakeJournal(), (Lines{"Hub.Start", "Panel.Start", "Keeper.Start"}));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ScenesFailing,
    ::testing::Values(
        FailedLoad{2, true, "scenes/broken.json: /objects/1/components/0/fields/label: expected a string"},
        FailedLoad{2, false, "scenes/broken.json: /objects/1/components/0/fields/label"},
        FailedLoad{3, true, "scenes/missing.json: cannot open the file"},
        FailedLoad{9, false, "build index 9 is not in the build list"},
        FailedLoad{-1, true, "build index -1 is not in the build list"}));

TEST(Scenes, ValidationChecksEveryBuildSceneAndTemplateWithoutRunningThem) {
    SceneWorld sw;
    TakeJournal();
    const size_t objects = sw.world.objectCount();
    const std::vector<std::string> errors = ValidateContent(sw.world);
    // Counts the messages containing `part`. Expecting 1 catches duplicates as well as omissions,
    // and the total of 4 below rules out further errors.
    auto reported = [&](const std::string& part) {
        return std::count_if(errors.begin(), errors.end(),
                             [&](const std::string& e) { return e.find(part) != std::string::npos; });
    };
    EXPECT_EQ(reported("scenes/broken.json: /objects/1/components/0/fields/label: expected a string"), 1);
    EXPECT_EQ(reported("scenes/missing.json: cannot open the file"), 1);
    EXPECT_EQ(
        reported("scenes/dangling.json: /objects/0/components/0/fields/buddy: no object with id 'nobody'"),
        1);
    EXPECT_EQ(
        reported("templates/orphan.json: /object/components/0/fields/buddy: no object with id 'nowhere'"), 1);
    EXPECT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
    EXPECT_EQ(TakeJournal(), Lines{});
    EXPECT_EQ(sw.world.objectCount(), objects);
    EXPECT_EQ(Scenes::loaded().size(), 1u);
}

}  // namespace
}  // namespace engine::testing
