// From the start-up scene to a level ready behind the main menu, and back to it after a loss.
#include <set>

#include "GameTestWorld.h"
#include "analytics/GameplayAnalytics.h"
#include "engine/audio/AudioSource.h"
#include "game/PlayerData.h"
#include "save/PreferencesManager.h"
#include "ui/DarkMaskAnimator.h"
#include "ui/FailedMenu.h"
#include "ui/FinishMenu.h"
#include "ui/GameplayMenu.h"
#include "ui/MainMenu.h"
#include "ui/MusicDirector.h"
#include "ui/NewGunMenu.h"
#include "ui/ShopArsenalMenu.h"
#include "ui/UIController.h"
#include "ui/UIVersion.h"

using namespace engine;

namespace flowtest {
namespace {

// Drives the shipped start-up and main scenes to a prepared level, then checks what the menus, the
// player's rig, the analytics events and the sounds do before and after the start. Each test sets
// the build list before it opens a scene, since scenes are opened by their place in that list.
// Level rows are changed after Open, when the director exists, and before WaitForLevel, so that
// the level is prepared with them. LoadedWithIndex counts scenes instead of looking one up, so a
// level loaded twice shows as 2.
class GameFlowStart : public FlowWorld {
  protected:
    int LoadedWithIndex(int buildIndex) {
        int n = 0;
        for (Scene* s : world.loadedScenes())
            n += s->buildIndex() == buildIndex;
        return n;
    }
};

TEST_F(GameFlowStart, TheStartUpSceneGivesWayToTheMainSceneWhichLoadsTheLevelBehindTheMask) {
    UseBuildList();
    ASSERT_NO_FATAL_FAILURE(Open(0));
    EXPECT_EQ(Scenes::ByBuildIndex(0), nullptr);
    ASSERT_NE(Scenes::ByBuildIndex(1), nullptr);
    EXPECT_TRUE(CustomAnalytics::GameplayAnalytics::Instance()) << "the analytics object survives the change";

    // StepUntil tests its condition before each step, so this stops on the first frame that
    // reports a load, with the mask still up and no level controller yet.
    ASSERT_TRUE(StepUntil([] { return GameCore::instance->IsLoadInProgress(); }));
    UIController& ui = *UIController::instance;
    EXPECT_TRUE(core().dark->object().activeSelf());
    EXPECT_TRUE(core().cam->enabled());
    EXPECT_TRUE(ui.mainMenu->object().activeSelf());
    // The loot box screen is held as a plain object while the others are menu components, so all
    // are brought to Object pointers for one loop.
    for (Object* closed : std::initializer_list<Object*>{&ui.prefsMenu->object(), &ui.arsenalMenu->object(),
                                                         &ui.gameplayMenu->object(), &ui.failedMenu->object(),
                                                         &ui.finishMenu->object(), ui.lootboxOpenMenu.get(),
                                                         &ui.newGunMenu->object()})
        EXPECT_FALSE(closed->activeSelf()) << closed->name();

    // Start pressed before the level exists: nothing happens.
    ASSERT_FALSE(GameController::instance);
    core().ActivateGameLevel();
    EXPECT_FALSE(ui.gameplayMenu->object().activeSelf());

    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    EXPECT_EQ(Scenes::active(), Scenes::ByBuildIndex(2));
    EXPECT_TRUE(core().currentEnemyIteration == level().enemies[0]);
    EXPECT_FALSE(player().enabled()) << "the rig sleeps until the start";
    EXPECT_FALSE(core().cam->enabled());
    EXPECT_EQ(CountEvents("Level_start"), 0);

    // A stale 5 is planted so that the 0 below must come from the start itself and not from the
    // counter's initial value.
    core().currentIteration = 5;
    core().ActivateGameLevel();
    EXPECT_EQ(core().currentIteration, 0);
    EXPECT_TRUE(ui.gameplayMenu->object().activeSelf());
    EXPECT_TRUE(level().startGame);
    EXPECT_TRUE(player().enabled());
    // The count was still 0 after the refused press and the finished load, so this one event
    // belongs to the accepted start.
    EXPECT_EQ(CountEvents("Level_start"), 1);
    EXPECT_EQ(Scenes::ByBuildIndex(0), nullptr) << "the director never returns to the start-up scene";
}

TEST_F(GameFlowStart, PressingTheResultButtonTwiceLoadsTheLevelOnce) {
    // The list is now start-up, main and the fixture, so index 2 is the only level scene that can
    // be loaded.
    UseBuildList({FixtureLevel()});
    ASSERT_NO_FATAL_FAILURE(Open(1));
    core().worlds[0].levels[0].animationTriggerPoint = 9;
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    core().ActivateGameLevel();
    Frames(2);
    core().PlayerFailed();
    Frames(2);
    // The lost level has to be gone first; a leftover copy would be counted together with the one
    // loaded next.
    ASSERT_EQ(LoadedWithIndex(2), 0);

    core().LoadNextLevel();
    Frames(3);
    core().LoadNextLevel();
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    // WaitForLevel returns as soon as one level is ready. The extra time lets a late second load
    // finish, which would make the count 2.
    GameSeconds(1.5f);
    EXPECT_EQ(LoadedWithIndex(2), 1);
    EXPECT_TRUE(UIController::instance->mainMenu->object().activeSelf());
    EXPECT_FALSE(UIController::instance->failedMenu->object().activeSelf());
}

// The menu is still: the level waiting behind it moves the sleeping rig to its set's start (the
// second set starts 60 m away), which is no footstep; the version label belongs to the menu and
// leaves with it.
TEST_F(GameFlowStart, TheMenuMakesNoFootstepAndAloneShowsTheVersion) {
    UseBuildList();
    ASSERT_NO_FATAL_FAILURE(Open(0));
    // Picks the second set, the one that starts far away, so the rig is really moved while the
    // menu shows.
    core().worlds[0].levels[0].enemyPoolID = 1;
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    GameSeconds(2);
    Object* version = nullptr;
    for (Object* o : world.objects())
        if (o->IsAlive() && o->GetComponent<UIVersion>()) version = o;
    // The label is found by its component, not by name, and must exist before its visibility can
    // be read.
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->activeInHierarchy());
    EXPECT_EQ(Plays("sounds/sfx/footstep.json"), 0);

    UIController::instance->mainMenu->StartGame();  // the PLAY button
    EXPECT_FALSE(version->activeInHierarchy()) << "the version label shows over gameplay";
    // The same clip must be heard once the run is on; otherwise the zero above would also pass
    // with a wrong sound path.
    GameSeconds(3);
    EXPECT_GT(Plays("sounds/sfx/footstep.json"), 0) << "the run itself still steps";
}

// Each world has a loop of its own, played through the settings' background music: a new world
// changes the track, and music switched off stays off across the change.
TEST_F(GameFlowStart, EachWorldPlaysItsOwnTrackThroughTheBackgroundMusic) {
    UseBuildList();
    ASSERT_NO_FATAL_FAILURE(Open(0));
    ASSERT_TRUE(PreferencesManager::instance);
    AudioSource* music = PreferencesManager::instance->ambientSound.get();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->object().GetComponent<MusicDirector>(), nullptr);
    // A set keeps each clip once, so three worlds playing A, B and A would give 2 and fail the
    // count below.
    std::set<AudioClip*> tracks;
    for (size_t w = 0; w < core().worlds.size(); ++w) {
        // Only the saved world number changes, with no scene load; one frame must be enough for
        // the music to follow it.
        core().playerData->currentWorldFromPool = static_cast<int>(w);
        Frames(1);
        EXPECT_TRUE(music->isPlaying()) << "world " << w;
        EXPECT_TRUE(music->loop);
        tracks.insert(music->clip);
    }
    EXPECT_EQ(tracks.size(), core().worlds.size()) << "a track per world";

    PreferencesManager::instance->Music();
    // The loop left the last world selected, so going back to 0 is a real change of world when
    // there are several.
    core().playerData->currentWorldFromPool = 0;
    Frames(1);
    EXPECT_FALSE(music->isPlaying()) << "music switched off stays off in another world";
}

}  // namespace
}  // namespace flowtest
