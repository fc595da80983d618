// The level controller and its battle-zone sets on the fixture level: the stand-alone start, the
// chosen variant, armed waves, doors, timed objects, the aim's start and the level-start report.
#include <climits>

#include "GameTestWorld.h"
#include "analytics/GameplayAnalytics.h"
#include "enemies/EnemyBasic.h"
#include "game/EnemyIterationCounter.h"
#include "game/WeaponData.h"
#include "ui/UIController.h"

using namespace engine;

namespace flowtest {
namespace {

// Serves positions, directions and screen pixels alike. Around 1170 neighbouring floats are
// further apart than this tolerance, so a pixel comparison there is in effect exact.
bool Near(vec3 a, vec3 b) {
    return glm::distance(a, b) < 1e-4f;
}

// Fixture for a level opened in one of two ways: loaded alone, where it starts itself on its first
// frame, or through OpenOverFixtureLevel, where a variant is prepared first and
// core().ActivateGameLevel() starts it. Tests then send events by name and number, run frames, and
// look at the scene's objects.
class LevelController : public FlowWorld {
  protected:
    EnemyBasic& Enemy(const char* name) {
        EnemyBasic* e = Get<EnemyBasic>(name);
        EXPECT_NE(e, nullptr) << name;
        return *e;
    }
    // While a door blends into Open its current state is still the old one, so the next state is
    // checked too; otherwise a door that has begun to open would read as closed.
    static bool Opening(Animator& door) {
        return door.IsInState(0, "Open") || door.GetNextAnimatorStateInfo(0).IsName("Open");
    }
};

TEST_F(LevelController, ASceneOpenedAloneStartsItselfWithItsAuthoredValuesAndArmsNoWave) {
    LogLines log;
    // The load returns an error text, so an empty string means success. No frame has run yet, and
    // the checks that follow see the level before it starts itself.
    ASSERT_EQ(world.LoadSceneNow(FixtureLevel(), 2), "");
    // Created: the rig sleeps and every set is hidden.
    Object& rig = *FindWithTag("Player");
    EXPECT_FALSE(rig.GetComponent<PlayerController>()->enabled());
    EXPECT_FALSE(rig.GetComponent<AnimatorLogic>()->enabled());
    EXPECT_FALSE(rig.GetComponent<Animator>()->enabled());
    for (auto& set : level().enemies)
        EXPECT_FALSE(set->object().activeSelf());
    const vec3 authoredPosition = rig.transform().position();

    Frames(1);
    EXPECT_TRUE(level().startGame);
    EXPECT_EQ(level().enemyID, 1);
    EXPECT_EQ(rig.GetComponent<Animator>()->GetInt("level"), 99);
    EXPECT_TRUE(rig.GetComponent<Animator>()->enabled());
    EXPECT_TRUE(rig.GetComponent<PlayerController>()->enabled());
    EXPECT_TRUE(rig.GetComponent<AnimatorLogic>()->enabled());
    EXPECT_EQ(player().weapon, Assets::Load<WeaponData>("data/weapons/rifle.json"));
    // The reference reads false once its set is destroyed. Only set 1, the one enemyID names, is
    // left.
    EXPECT_FALSE(level().enemies[0]);
    ASSERT_TRUE(level().enemies[1]);
    EXPECT_TRUE(level().enemies[1]->object().activeSelf());
    EXPECT_FALSE(level().enemies[2]);
    EXPECT_EQ(Named("Junk1"), nullptr);
    Frames(1);
    EXPECT_FALSE(Named("Sign2")->activeSelf()) << "the set's timed object hides when the set is shown";
    EXPECT_TRUE(Near(rig.transform().position(), authoredPosition)) << "no start position without a director";
    EXPECT_EQ(log.Count("Destroy"), 1);

    // Without a director a zone arms nothing: every enemy keeps its authored flag.
    Event("ActivateBattleZone", 1);
    Frames(1);
    // The two enemies start with opposite flags, so the event would show here whether it set a
    // flag or cleared one.
    EXPECT_TRUE(Enemy("f00").canBeKilled);
    EXPECT_FALSE(Enemy("f10").canBeKilled);
    EXPECT_EQ(Time::scale(), 1.0f);
}

// Covers two stages. Preparing hides the other sets, shows the chosen one and places the rig, but
// destroys nothing. Starting destroys the other sets and enables play without moving the rig
// again.
TEST_F(LevelController, PreparingShowsAndPlacesTheVariantAndStartingWithItDestroysTheOtherSets) {
    LogLines log;
    ASSERT_NO_FATAL_FAILURE(OpenOverFixtureLevel(2, 95));
    Object& rig = *FindWithTag("Player");
    EXPECT_FALSE(rig.GetComponent<PlayerController>()->enabled());
    EXPECT_FALSE(level().enemies[0]->object().activeSelf());
    EXPECT_FALSE(level().enemies[1]->object().activeSelf());
    EXPECT_TRUE(level().enemies[2]->object().activeSelf());
    EXPECT_TRUE(core().currentEnemyIteration == level().enemies[2]);
    EXPECT_TRUE(Near(rig.transform().position(), vec3(5, 0, -6)));
    EXPECT_TRUE(Near(rig.transform().forward(), Named("Start2")->transform().forward()));
    EXPECT_EQ(log.Count("Destroy"), 0);

    core().ActivateGameLevel();
    // The references already read false right after the call, whereas the lookups by name below
    // wait for a frame.
    EXPECT_FALSE(level().enemies[0]);
    EXPECT_FALSE(level().enemies[1]);
    ASSERT_TRUE(level().enemies[2]);
    EXPECT_TRUE(level().enemies[2]->object().activeSelf());
    Frames(1);
    EXPECT_EQ(Named("Junk2"), nullptr) << "the chosen set's useless objects go";
    EXPECT_NE(Named("Keep2"), nullptr);
    EXPECT_NE(Named("g00"), nullptr);
    EXPECT_EQ(Named("e00"), nullptr);
    EXPECT_EQ(Named("f00"), nullptr);
    EXPECT_EQ(level().enemyID, 2);
    EXPECT_TRUE(level().startGame);
    EXPECT_EQ(player().weapon, data().currentWeapon);
    EXPECT_EQ(rig.GetComponent<Animator>()->GetInt("level"), 95);
    EXPECT_TRUE(Near(rig.transform().position(), vec3(5, 0, -6))) << "starting does not move the rig";
    EXPECT_EQ(log.Count("Destroy"), 1);
}

TEST_F(LevelController, ArmingAWaveMakesOnlyItsEnemiesKillableAndLeavesOtherSetsAlone) {
    ASSERT_NO_FATAL_FAILURE(OpenOverFixtureLevel(0));
    // set0's waves: {e00, e01}, {e10}, {e20, e21}; set1 (not chosen) has f00 (authored killable), f10.
    const std::vector<std::vector<const char*>> waves = {{"e00", "e01"}, {"e10"}, {"e20", "e21"}};
    // Going from 1 back to 0 shows that arming a wave also disarms a later one. 3 and -1 match
    // none of the waves 0 to 2, so every enemy of the set must end up not killable.
    for (int current : {1, 0, 2, 3, -1}) {
        SCOPED_TRACE(current);
        level().ActivateCurrentEnemyIteration(current);
        for (int j = 0; j < 3; ++j)
            for (const char* name : waves[static_cast<size_t>(j)])
                EXPECT_EQ(Enemy(name).canBeKilled, j == current) << name;
        EXPECT_TRUE(Enemy("f00").canBeKilled);
        EXPECT_FALSE(Enemy("f10").canBeKilled);
    }
}

TEST_F(LevelController, OpenDoorOutsideTheDoorsDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenOverFixtureLevel(0));
    core().ActivateGameLevel();
    Frames(1);
    Animator& door0 = *Get<Animator>("door0");
    Animator& door1 = *Get<Animator>("door1");
    struct Case {
        int id;
        bool open0, open1;
    };
    // In this order, since a door once open stays open.
    const Case cases[] = {{-1, false, false},      {2, false, false}, {INT_MIN, false, false},
                          {INT_MAX, false, false}, {1, false, true},  {0, true, true}};
    // The ids outside come first, while both doors are still closed, so a wrongly opened door
    // would show. They are the neighbours of the valid 0 and 1, and the int limits. Id 1 then
    // opens only door1, and id 0 adds door0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Event("OpenDoor", c.id);
        Frames(2);
        EXPECT_EQ(Opening(door0), c.open0);
        EXPECT_EQ(Opening(door1), c.open1);
    }
}

TEST_F(LevelController, TimedObjectsStayHiddenUntilTheRunShowsThemOneByOne) {
    ASSERT_NO_FATAL_FAILURE(OpenOverFixtureLevel(0));
    // Sign0 is authored active, Sign1 inactive: both hide once the set is shown.
    EXPECT_FALSE(Named("Sign0")->activeSelf());
    EXPECT_FALSE(Named("Sign1")->activeSelf());
    core().ActivateGameLevel();
    // Starting the level and running it for a few frames must not show the signs; that takes an
    // event.
    Frames(3);
    EXPECT_FALSE(Named("Sign0")->activeSelf());
    EXPECT_FALSE(Named("Sign1")->activeSelf());

    // The set has two signs, 0 and 1, so these are the nearest indices on either side.
    for (int outside : {-1, 2})
        Event("ActivateArrayTimeObject", outside);
    Frames(1);
    EXPECT_FALSE(Named("Sign0")->activeSelf());
    EXPECT_FALSE(Named("Sign1")->activeSelf());

    // Index 1 goes before 0, which shows that the event's number picks the object and not the
    // order of the calls.
    Event("ActivateArrayTimeObject", 1);
    Frames(1);
    EXPECT_FALSE(Named("Sign0")->activeSelf());
    EXPECT_TRUE(Named("Sign1")->activeSelf());
    Event("ActivateArrayTimeObject", 0);
    Frames(1);
    EXPECT_TRUE(Named("Sign0")->activeSelf());
}

TEST_F(LevelController, TheAimStartsAtTheScreenCentreInWholePixelsRoundedDown) {
    ASSERT_NO_FATAL_FAILURE(OpenOverFixtureLevel(0));
    struct Case {
        int w, h;
        vec3 aim;
    };
    // Half of 1081 is 540.5 and half of 2341 is 1170.5, giving 540 and 1170, the same as for
    // 1080x2340. A 1x3 screen gives 0 and 1.
    const Case cases[] = {{1081, 2341, {540, 1170, 0}}, {1080, 2340, {540, 1170, 0}}, {1, 3, {0, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        // The centre is taken when the level starts, so the size has to be set before this call.
        // The screen's aim mark and the player's own aim position must agree.
        level().StartGame(9, data().currentWeapon, 0);
        EXPECT_TRUE(Near(UIController::instance->aim->transform().position(), c.aim));
        EXPECT_TRUE(Near(player().aimPosition(), c.aim));
    }
}

TEST_F(LevelController, TheLevelStartReportCarriesNumberLoopAndNameOfTheRunNumber) {
    ASSERT_NO_FATAL_FAILURE(OpenOverFixtureLevel(0, 99, 0));  // through the start-up scene: analytics
    struct Case {
        int run, number, loop;
        const char* name;
    };
    // The run counts from 0 and is also the name; the number is one more. A loop is ten runs: run
    // 9 gives number 10 in loop 1, run 10 gives number 11 in loop 2, and run 23 is in loop 3.
    const Case cases[] = {
        {0, 1, 1, "0"}, {9, 10, 1, "9"}, {10, 11, 2, "10"}, {12, 13, 2, "12"}, {23, 24, 3, "23"}};
    int count = 0;
    // No frame runs between the starts, so no run track plays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        level().StartGame(c.run, data().currentWeapon, 0);
        // Grows by one per start whatever the run number is, so it goes 1 to 5 while the runs jump
        // from 0 to 23. The store must hold the same total at the end.
        ++count;
        // Fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(Events().empty());
        const Params want = {{"level_count", count},
                             {"level_number", c.number},
                             {"level_name", std::string(c.name)},
                             {"level_loop", c.loop}};
        EXPECT_EQ(Events().back().name, "Level_start");
        EXPECT_EQ(Events().back().params, want);
    }
    EXPECT_EQ(store.GetInt(CustomAnalytics::GameplayAnalytics::gamesPlayedSaveName), count);
}

}  // namespace
}  // namespace flowtest
