// The director's loss step: nothing advances, the same level comes back, and the reported progress
// is the share of the zone's quota killed.
#include "GameTestWorld.h"
#include "enemies/EnemyBasic.h"
#include "ui/FailedMenu.h"
#include "ui/FinishMenu.h"
#include "ui/GameplayMenu.h"
#include "ui/MainMenu.h"
#include "ui/UIController.h"

using namespace engine;

namespace flowtest {
namespace {

// Plays one small level below the real main scene and reads the reported progress back from the
// recorded events.
class GameFlowLoss : public FlowWorld {
  protected:
    /// The fixture level under the shipped main scene, its run held still (no track for 9).
    void StartFixtureLevel() {
        UseBuildList({FixtureLevel()});
        ASSERT_NO_FATAL_FAILURE(Open(0));
        // Set after the main scene is open but before the level has loaded, so the level already
        // starts with this value.
        core().worlds[0].levels[0].animationTriggerPoint = 9;
        ASSERT_NO_FATAL_FAILURE(WaitForLevel());
        core().ActivateGameLevel();
        Frames(2);
        // Makes sure that the level was really started, and only once, before a test begins to
        // lose it.
        ASSERT_EQ(CountEvents("Level_start"), 1);
    }
    // Reads the newest event only, so it has to be called before anything else is reported. It
    // returns -1, which is no valid percentage, when the event or its progress is lacking.
    int LastProgress() {
        // EXPECT is used and the return written out, because an ASSERT cannot leave a function
        // that returns a value.
        EXPECT_FALSE(Events().empty());
        if (Events().empty()) return -1;
        const auto& e = Events().back();
        EXPECT_EQ(e.name, "Level_finish");
        for (auto& [k, v] : e.params)
            if (k == "progress") return std::get<int>(v);
        ADD_FAILURE() << "no progress";
        return -1;
    }
};

TEST_F(GameFlowLoss, AFailedCheckReportsTheShareKilledAdvancesNothingAndReloadsTheSameLevel) {
    ASSERT_NO_FATAL_FAILURE(StartFixtureLevel());
    // The whole stored record is kept as text, so a change to any saved field would show in the
    // comparison after the loss.
    const std::string recordBefore = store.GetString(SaveManager::kSaveKey, "");
    // Copied by value, since data() will show the live numbers after the loss.
    struct {
        int currentMoney, currentWorldFromPool, currentLevelInWorld, levelProgress;
    } before{data().currentMoney, data().currentWorldFromPool, data().currentLevelInWorld,
             data().levelProgress};

    Event("ActivateBattleZone", 3);
    EXPECT_EQ(Time::scale(), core().slowMoTime);
    // Two of the zone's three enemies die: 200 / 3 is 66.67, reported as 66, and one short of the
    // quota is a loss.
    Get<EnemyBasic>("e00")->Die();
    Get<EnemyBasic>("e01")->Die();
    Event("CalculateEnemiesDefeated");

    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_TRUE(UIController::instance->failedMenu->object().activeSelf());
    EXPECT_FALSE(UIController::instance->gameplayMenu->object().activeSelf());
    EXPECT_EQ(LastProgress(), 66);
    // Compared by position, so the result has to stay the second parameter of the event.
    EXPECT_EQ(Events().back().params.at(1), (std::pair<std::string, AnalyticsValue>("result", "lose")));
    EXPECT_EQ(Get<Animator>("Player")->speed, 0.0f) << "the run track stops where it is";
    EXPECT_EQ(data().currentMoney, before.currentMoney);
    EXPECT_EQ(data().currentWorldFromPool, before.currentWorldFromPool);
    EXPECT_EQ(data().currentLevelInWorld, before.currentLevelInWorld);
    EXPECT_EQ(data().levelProgress, before.levelProgress);
    EXPECT_EQ(store.GetString(SaveManager::kSaveKey, ""), recordBefore) << "a loss saves nothing";

    // The lost level is unloaded in a later frame and not within the event, so its scene is looked
    // for only after stepping.
    Frames(2);
    EXPECT_EQ(Scenes::ByBuildIndex(2), nullptr);
    EXPECT_FALSE(GameController::instance);

    // Loading the next level after a loss must bring back the same one, because neither the level
    // nor the progress moved.
    core().LoadNextLevel();
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    EXPECT_NE(Scenes::ByBuildIndex(2), nullptr) << "the same level loads again";
    EXPECT_FALSE(UIController::instance->failedMenu->object().activeSelf());
    EXPECT_EQ(data().currentLevelInWorld, before.currentLevelInWorld);
    EXPECT_EQ(data().levelProgress, before.levelProgress);
}

TEST_F(GameFlowLoss, TheResultScreensAndTheNextMainMenuShowNoAimMarkOrHitOverlay) {
    // Both ends of a level, each from the middle of a battle with the overlay running; the loss
    // brings the same level back for the win.
    ASSERT_NO_FATAL_FAILURE(StartFixtureLevel());
    UIController& ui = *UIController::instance;
    const char* ends[] = {"CalculateEnemiesDefeated", "LevelCompleteEvent"};
    for (const char* end : ends) {
        SCOPED_TRACE(end);
        Event("ActivateBattleZone", 3);
        // The mark and the overlay are both required to be on first, or finding them off
        // afterwards would prove nothing.
        ASSERT_TRUE(ui.aim->enabled());
        ui.BloodHit();
        ASSERT_TRUE(ui.bloodEffect->object().activeSelf());
        Event(end);
        // Either screen will do, since the first pass ends in a loss and the second in a win.
        ASSERT_TRUE(ui.failedMenu->object().activeSelf() || ui.finishMenu->object().activeSelf());
        Frames(1);
        EXPECT_FALSE(ui.aim->enabled()) << "the aim mark stayed on the result screen";
        EXPECT_FALSE(ui.bloodEffect->object().activeSelf()) << "the hit overlay stayed on the result screen";
        core().LoadNextLevel();
        ASSERT_NO_FATAL_FAILURE(WaitForLevel());
        EXPECT_TRUE(ui.mainMenu->object().activeSelf());
        EXPECT_FALSE(ui.aim->enabled()) << "the aim mark stayed on the next main menu";
        EXPECT_FALSE(ui.bloodEffect->object().activeSelf());
        // Starts the reloaded level, so that the next pass has a battle to end.
        core().ActivateGameLevel();
        Frames(2);
    }
}

TEST_F(GameFlowLoss, TheReportedProgressIsTheTruncatedPercentAndZeroForAQuotaOfZero) {
    ASSERT_NO_FATAL_FAILURE(StartFixtureLevel());
    struct Case {
        int killed, quota, progress;
    };
    // The share is cut and not rounded, so 2 of 3 gives 66. The rows with a quota of 0 must give 0
    // without dividing, even with 2 killed.
    const Case cases[] = {{2, 3, 66}, {1, 3, 33}, {1, 4, 25}, {0, 3, 0}, {3, 3, 100}, {0, 0, 0}, {2, 0, 0}};
    // The unload the loss asks for happens in a later frame, so the rig is still there for each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.killed) + " of " + std::to_string(c.quota));
        // The counts are written straight into the level's logic, which allows pairs such as 2 of
        // 0 that no battle here would produce.
        logic().enemiesKilledOnIteration = c.killed;
        logic().requiredEnemiesCount = c.quota;
        core().PlayerFailed();
        EXPECT_EQ(LastProgress(), c.progress);
    }
}

}  // namespace
}  // namespace flowtest
