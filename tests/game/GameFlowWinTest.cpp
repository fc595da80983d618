// The director's win step on the shipped main scene: pay, advance with wrap-around, save, report,
// and unload the level just won.
#include <climits>
#include <ostream>

#include "GameTestWorld.h"
#include "ui/FinishMenu.h"
#include "ui/GameplayMenu.h"
#include "ui/MainMenu.h"
#include "ui/UIController.h"

using namespace engine;

namespace flowtest {
namespace {

// Plays wins through the director and compares three records of each result: the live player data,
// the stored save and, in the first test, the reported analytics event. That first test goes
// through the level's own events and follows the scenes as they unload and load. The others call
// PlayerDone directly on a loaded level, which is enough to check how position, money and progress
// move, wrap and stop at their limits.
class GameFlowWin : public FlowWorld {};

// Returns a pointer into the event's own parameter list, so it is good only as long as that event
// is; null means the key is absent.
const AnalyticsValue* ParamOf(const MemoryAnalytics::Event& e, const std::string& key) {
    for (auto& [k, v] : e.params)
        if (k == key) return &v;
    return nullptr;
}

TEST_F(GameFlowWin, AWinPaysAdvancesSavesReportsAndUnloadsTheLevelJustWon) {
    // Two copies of the shipped level, so the level won and the next one live in different scenes.
    UseBuildList({"scenes/level1.json", "scenes/level1.json"});
    ASSERT_NO_FATAL_FAILURE(Open(0));  // the start-up scene brings the analytics component
    // UseBuildList keeps indices 0 and 1 and puts the two copies at 2 and 3. Pointing the second
    // row at 3 lets the checks tell the won scene from the next one by index.
    core().worlds[0].levels[1].sceneID = 3;
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    core().ActivateGameLevel();
    Frames(2);
    ASSERT_EQ(CountEvents("Level_start"), 1);
    ASSERT_NE(Scenes::ByBuildIndex(2), nullptr);

    Event("ActivateBattleZone", 1);  // the level may end in slow motion
    // Makes sure slow motion is really on, or the check for a scale of 1 after the win would prove
    // nothing.
    ASSERT_EQ(Time::scale(), core().slowMoTime);
    Event("LevelCompleteEvent");

    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_EQ(data().currentMoney, 100);
    EXPECT_EQ(data().currentWorldFromPool, 0);
    EXPECT_EQ(data().currentLevelInWorld, 1);
    EXPECT_EQ(data().levelProgress, 1);
    EXPECT_TRUE(UIController::instance->finishMenu->object().activeSelf());
    EXPECT_FALSE(UIController::instance->gameplayMenu->object().activeSelf());

    // Read back from the store, so a win that changed only the live data would fail here.
    const SaveData saved = Stored();
    EXPECT_EQ(saved.playerInfo.money, 100);
    EXPECT_EQ(saved.playerInfo.currentWorldFromPool, 0);
    EXPECT_EQ(saved.playerInfo.currentLevelInWorld, 1);
    EXPECT_EQ(saved.playerInfo.levelProgress, 1);

    ASSERT_FALSE(Events().empty());
    // Refers to an element of the client's event list, so its checks are finished before more
    // frames run and could add events.
    const auto& finish = Events().back();
    ASSERT_EQ(finish.name, "Level_finish");
    const std::vector<std::string> keys = {"level_count",  "result",     "time",      "progress",
                                           "level_number", "level_name", "level_loop"};
    // Stops on a wrong count so that the loop can index both lists; the loop then also fixes the
    // order of the keys.
    ASSERT_EQ(finish.params.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(finish.params[i].first, keys[i]);
    EXPECT_EQ(*ParamOf(finish, "result"), AnalyticsValue(std::string("win")));
    EXPECT_EQ(*ParamOf(finish, "progress"), AnalyticsValue(100));
    EXPECT_EQ(*ParamOf(finish, "level_count"), AnalyticsValue(1));
    EXPECT_EQ(*ParamOf(finish, "level_number"), AnalyticsValue(1));
    EXPECT_EQ(*ParamOf(finish, "level_name"), AnalyticsValue(std::string("0")));
    EXPECT_EQ(*ParamOf(finish, "level_loop"), AnalyticsValue(1));

    // The won scene is gone a few frames after the win, but the next is not loaded until
    // LoadNextLevel, so in between the main scene is the active one.
    Frames(2);
    EXPECT_EQ(Scenes::ByBuildIndex(2), nullptr) << "the scene of the level just won stays loaded";
    EXPECT_EQ(Scenes::ByBuildIndex(3), nullptr);
    EXPECT_FALSE(GameController::instance);
    ASSERT_NE(Scenes::ByBuildIndex(1), nullptr);
    EXPECT_EQ(Scenes::active(), Scenes::ByBuildIndex(1));

    // Continue: back to the main menu with the next level's scene and variant loaded.
    core().LoadNextLevel();
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    EXPECT_NE(Scenes::ByBuildIndex(3), nullptr);
    EXPECT_EQ(Scenes::ByBuildIndex(2), nullptr);
    EXPECT_EQ(Scenes::active(), Scenes::ByBuildIndex(3));
    EXPECT_TRUE(UIController::instance->mainMenu->object().activeSelf());
    EXPECT_FALSE(UIController::instance->finishMenu->object().activeSelf());
    ASSERT_GE(level().enemies.size(), 2u);
    EXPECT_TRUE(core().currentEnemyIteration == level().enemies[1]) << "level 1 plays variant 1";
}

// One row of the table: the position and progress to start from, how many wins to play, and the
// position and total money expected afterwards.
struct WrapCase {
    const char* name;
    int world, levelInWorld, progress;  // before
    int wins;
    int wantWorld, wantLevel, wantMoney;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

// The shipped table: world 0 pays 100, 120, 150; world 1 pays 150, 180, 200.
const WrapCase kWrapCases[] = {
    {"InsideAWorld", 0, 0, 0, 1, 0, 1, 100},
    {"LastLevelOfAWorldMovesToTheNextWorld", 0, 2, 4, 1, 1, 0, 150},
    {"LastLevelOfTheLastWorldMovesToTheFirst", 1, 2, 7, 1, 0, 0, 200},
    {"TwentyWinsLoopThreeTimesAndTwoLevelsMore", 0, 0, 0, 20, 0, 2, 3 * 900 + 100 + 120},
};

// WithParamInterface adds the parameter to a fixture that already derives from GoogleTest's Test
// class; TestWithParam would bring in a second one.
class GameFlowWrap : public FlowWorld, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(GameFlowWrap, WinsAdvanceThePositionAndLevelProgressAndSaveEachTime) {
    const WrapCase& c = GetParam();
    UseBuildList();
    ASSERT_NO_FATAL_FAILURE(Open(1));
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    ASSERT_EQ(core().worlds.size(), 2u);
    // Set after the level has loaded, so the case's position affects only the wins and not which
    // scene was opened.
    data().currentWorldFromPool = c.world;
    data().currentLevelInWorld = c.levelInWorld;
    data().levelProgress = c.progress;

    for (int i = 0; i < c.wins; ++i) {
        // No level is loaded between wins. With twenty wins, six levels make one loop worth 900,
        // so three loops and two more levels pay 2700 + 100 + 120 = 2920 and end at world 0, level
        // 2.
        core().PlayerDone();
        Frames(1);
        // Every win saves what it just advanced.
        const SaveData saved = Stored();
        // Compared inside the loop, so a failure stops at the first win whose save differs from
        // the live data.
        ASSERT_EQ(saved.playerInfo.levelProgress, data().levelProgress);
        ASSERT_EQ(saved.playerInfo.currentWorldFromPool, data().currentWorldFromPool);
        ASSERT_EQ(saved.playerInfo.currentLevelInWorld, data().currentLevelInWorld);
        ASSERT_EQ(saved.playerInfo.money, data().currentMoney);
    }
    // Progress counts wins and does not wrap with the position: from 7 at the last level of the
    // last world it goes to 8 while the position returns to 0, 0.
    EXPECT_EQ(data().levelProgress, c.progress + c.wins);
    EXPECT_EQ(data().currentWorldFromPool, c.wantWorld);
    EXPECT_EQ(data().currentLevelInWorld, c.wantLevel);
    EXPECT_EQ(data().currentMoney, c.wantMoney);
}

TEST_F(GameFlowWin, MoneyAndLevelProgressStopAtTheLargestIntInsteadOfWrapping) {
    UseBuildList();
    ASSERT_NO_FATAL_FAILURE(Open(1));
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    // The payment would pass the limit by 50, and progress has no room left at all. Signed
    // overflow is undefined in C++, so both must be capped before the sum is stored.
    data().currentMoney = INT_MAX - 50;  // the first level pays 100
    data().levelProgress = INT_MAX;
    core().PlayerDone();
    Frames(1);
    EXPECT_EQ(data().currentMoney, INT_MAX);
    EXPECT_EQ(data().levelProgress, INT_MAX);
    const SaveData saved = Stored();
    EXPECT_EQ(saved.playerInfo.money, INT_MAX);
    EXPECT_EQ(saved.playerInfo.levelProgress, INT_MAX);
}

// The case name becomes the end of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, GameFlowWrap, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flowtest
