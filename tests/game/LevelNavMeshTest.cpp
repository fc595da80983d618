// The shipped level's navmeshes: baked at content-build time, loaded at every step of a level, and
// walked by its enemies to their cover; stale or damaged data is reported by the validator.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "GameTestWorld.h"
#include "enemies/EnemyBasic.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/LevelNavMeshes.h"

using namespace engine;

namespace flowtest {
namespace {

namespace fs = std::filesystem;

// Fixture whose parameter is the index of the enemy set to play. The test picks the set before the
// level loads, checks the mesh before and after the start, then sends the enemies walking on it.
class LevelNavMesh : public FlowWorld, public ::testing::WithParamInterface<int> {
  protected:
    // Looks the mesh up afresh on each call, because the baked data has one state per set and
    // starting a level changes which objects stand in the scene.
    const NavMesh* LevelMesh() {
        return world.GetSystem<NavigationSystem>()->MeshOf(*level().object().scene());
    }
};

TEST_P(LevelNavMesh, TheSetPlaysOnItsBakedMeshAndEveryEnemyReachesItsCover) {
    UseBuildList();
    ASSERT_NO_FATAL_FAILURE(Open(1));
    // Has to come before WaitForLevel, so that the level is prepared with this set.
    core().worlds[0].levels[0].enemyPoolID = GetParam();
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    ASSERT_TRUE(LevelMesh());
    EXPECT_TRUE(LevelMesh()->baked()) << "the shown set's state is baked";
    core().ActivateGameLevel();
    Frames(2);
    ASSERT_TRUE(LevelMesh());
    EXPECT_TRUE(LevelMesh()->baked());

    // Hold the run (its kill check would end the level) and send every enemy with a cover there.
    player().object().GetComponent<Animator>()->SetEnabled(false);
    std::vector<EnemyBasic*> runners;
    // The world's list can hold objects that are no longer alive, so that is tested before the
    // component is fetched.
    for (Object* o : world.objects())
        if (auto* e = o->IsAlive() ? o->GetComponent<EnemyBasic>() : nullptr; e && e->cover) {
            e->SetBehaviour(true);
            runners.push_back(e);
        }
    // all_of is true for an empty list, so without this minimum the test would pass with nobody
    // walking.
    ASSERT_GE(runners.size(), 4u);
    // At most 1200 frames, which is 20 seconds at 60 frames a second.
    const bool all = StepUntil(
        [&] {
            return std::all_of(runners.begin(), runners.end(), [](EnemyBasic* e) { return e->reachCover; });
        },
        60 * 20);
    // Checked one by one before the overall result, so a failure names each enemy that fell short
    // and its distance.
    for (EnemyBasic* e : runners)
        EXPECT_TRUE(e->reachCover) << e->object().name() << " stops "
                                   << glm::distance(e->transform().position(), e->cover->position())
                                   << " m from its cover";
    EXPECT_TRUE(all);
}

INSTANTIATE_TEST_SUITE_P(Sets, LevelNavMesh, ::testing::Values(0, 1));

TEST(LevelNavMeshStandalone, ALevelOpenedByItselfLoadsItsBakedStates) {
    FreshAssets fresh;
    World world;
    EngineOptions o;
    o.headless = true;
    InitEngine(world, o);
    RegisterGameTypes();
    ASSERT_EQ(LoadBuildList(world), "");
    Scene* scene = nullptr;
    ASSERT_EQ(world.LoadSceneNow(world.buildList()[2], 2, &scene), "");
    auto& nav = *world.GetSystem<NavigationSystem>();
    ASSERT_TRUE(nav.MeshOf(*scene));
    EXPECT_TRUE(nav.MeshOf(*scene)->baked()) << "the state as the scene loads";
    // The first step lets the level start itself, which removes the unused sets, so the mesh is
    // looked up and checked again afterwards.
    world.Step(1.0f / 60);
    ASSERT_TRUE(nav.MeshOf(*scene));
    EXPECT_TRUE(nav.MeshOf(*scene)->baked()) << "the state once the level starts by itself";
}

// A copy of the shipped content, one fault in its baked navmesh data, the validator's lines.
struct Fault {
    // Ends up in the test's name and in the temporary folder's name, so it must be unique and made
    // of letters, digits or underscores.
    const char* name;
    std::function<void(const fs::path& root)> apply;
    const char* expected;  // a piece of the first line
    // The exact number of errors, so a fault that also upsets other scenes or states is noticed.
    size_t lines;
};

// Works on bytes in binary mode, so it also serves the baked .bin files. The reader is closed
// before the same file is truncated and rewritten, and the temporary output stream closes at the
// end of its statement.
void EditText(const fs::path& file, const std::function<void(std::string&)>& change) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    change(text);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> Validate(const fs::path& root) {
    // Drops assets loaded earlier, so that the content is read from this root and not kept from
    // another one.
    Assets::Clear();
    World world;
    EngineOptions options;
    options.headless = true;
    options.contentRoot = root.string();
    InitEngine(world, options);
    RegisterGameTypes();
    // The errors come back as the return value, so the log is silenced meanwhile. The old sink is
    // put back before returning, or later tests would lose their log.
    auto previous = Log::SetSink([](LogLevel, std::string_view) {});
    std::vector<std::string> errors = ValidateContent(world);
    Log::SetSink(previous);
    return errors;
}

class LevelNavMeshFaults : public ::testing::TestWithParam<Fault> {};

// Each fault goes through the same cycle on a private copy: break it, validate, bake again,
// validate again. The shipped content is only read.
TEST_P(LevelNavMeshFaults, TheValidatorNamesTheFaultAndARebakeMendsIt) {
    FreshAssets fresh;
    // Fault name and process id keep tests running side by side out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("slowfire_navfault_" + std::string(GetParam().name) +
                                                       "_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(SLOWFIRE_CONTENT_DIR, root, fs::copy_options::recursive);
    GetParam().apply(root);
    std::vector<std::string> errors = Validate(root);
    // Fatal, because errors[0] is read next.
    ASSERT_EQ(errors.size(), GetParam().lines) << (errors.empty() ? "no error" : errors.back());
    EXPECT_NE(errors[0].find(GetParam().expected), std::string::npos) << errors[0];
    for (auto& e : errors)
        EXPECT_NE(e.find("run scripts/bake-navmesh"), std::string::npos) << e;

    {
        // The block ends this world before Validate builds its own on the same folder.
        LogLines quiet;  // the stale scene says so as it loads
        Assets::Clear();
        World world;
        EngineOptions options;
        options.headless = true;
        options.contentRoot = root.string();
        InitEngine(world, options);
        RegisterGameTypes();
        ASSERT_EQ(LoadBuildList(world), "");
        std::vector<std::string> report;
        EXPECT_TRUE(LevelNavMeshes::BakeAll(world, report).empty());
        // The report also has lines for scenes without a mesh, so only the others are counted:
        // four states in each of three scenes make 12.
        const auto baked = std::count_if(report.begin(), report.end(), [](const std::string& l) {
            return l.find("no navmesh") == std::string::npos;
        });
        // The firing range has no walkable ground: its line says so and bakes nothing.
        EXPECT_EQ(baked, 12) << "base, set0, set1 and set2 of each of the three level scenes";
    }
    errors = Validate(root);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The worlds above pointed the assets at the copy, so the root goes back to the shipped
    // content before the copy is deleted.
    Assets::SetRoot(SLOWFIRE_CONTENT_DIR);
    fs::remove_all(root);
}

const char* const kIndex = "navmesh/scenes/level1.json";

INSTANTIATE_TEST_SUITE_P(
    Faults, LevelNavMeshFaults,
    ::testing::Values(
        Fault{"CrateMoved",
              [](const fs::path& root) {
                  // CrateA0 of the first set stands at x = -4: move it a metre.
                  EditText(root / "scenes/level1.json", [](std::string& t) {
                      const size_t at = t.find("\"CrateA0\"");
                      const size_t x = t.find("-4", at);
                      // Had the text not been found, x would be npos and replace would throw, so
                      // the test fails instead of running without a fault.
                      t.replace(x, 2, "-3");
                  });
              },
              "baked state 'set0' no longer matches scenes/level1.json", 1},
        Fault{"SettingsChanged",
              [](const fs::path& root) {
                  // A taller enemy: every state of every level scene is built for another agent.
                  EditText(root / "templates/enemy.json", [](std::string& t) {
                      // The search starts at the agent component, so a height belonging to
                      // something earlier in the file is left alone.
                      const size_t at = t.find("\"height\": 1.8", t.find("\"NavMeshAgent\""));
                      // The 13 characters are the whole of the old key and value. The change
                      // touches all four states of all three level scenes, hence 12 lines.
                      t.replace(at, 13, "\"height\": 1.9");
                  });
              },
              "baked state 'base' no longer matches", 12},
        Fault{"Damaged",
              [](const fs::path& root) {
                  // Flips a single bit and keeps the file's length, so comparing sizes would not
                  // reveal it.
                  EditText(root / "navmesh/scenes/level1.set1.bin", [](std::string& t) { t[100] ^= 1; });
              },
              "navmesh/scenes/level1.set1.bin: the baked navmesh is not the file its index describes", 1},
        Fault{"StateMissing",
              [](const fs::path& root) {
                  // Renames the state in the index only, replacing the six characters of the
                  // quoted name; the mesh files stay as they were.
                  EditText(root / kIndex,
                           [](std::string& t) { t.replace(t.find("\"base\""), 6, "\"old\""); });
              },
              "no baked state 'base' of scenes/level1.json", 2},
        Fault{"NoIndex", [](const fs::path& root) { fs::remove(root / kIndex); },
              "scenes/level1.json has no baked navmesh", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flowtest
