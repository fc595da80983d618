// The run track's events on the player rig: battle zones and their kill checks, head and body
// parameters, and when the legs hide.
#include <ostream>

#include "GameTestWorld.h"
#include "enemies/BarrelBlow.h"
#include "enemies/EnemyBasic.h"
#include "game/EnemyIterationCounter.h"
#include "ui/FailedMenu.h"
#include "ui/GameplayMenu.h"
#include "ui/UIController.h"

using namespace engine;

namespace flowtest {
namespace {

// Each test begins with one of the two starts below, since the shortcuts dereference the player,
// the level and the UI without checking that they exist. StartWithDirector gives the level under
// the main scene, with waves and a failed menu; StartAlone gives only the level, so what the
// director adds can be told apart.
class RunTrack : public FlowWorld {
  protected:
    /// The fixture level under the main scene, variant 0 started (waves {e00, e01}, {e10}, {e20, e21}).
    void StartWithDirector(int startIndex = 1) {
        // A fatal assertion only returns from the function it stands in, so this helper wraps its
        // own call and the tests wrap the helper. Without either wrap a level that failed to open
        // would let the test run on.
        ASSERT_NO_FATAL_FAILURE(OpenOverFixtureLevel(0, 99, startIndex));
        core().ActivateGameLevel();
        Frames(2);
    }
    /// The fixture level by itself: it starts its own variant 1 and nothing is armed.
    void StartAlone() {
        ASSERT_EQ(world.LoadSceneNow(FixtureLevel(), 2), "");
        Frames(2);
        ASSERT_TRUE(level().startGame);
    }
    // The name must belong to an enemy in the open level; the expectation puts a misspelt one in
    // the failure text.
    EnemyBasic& Enemy(const char* name) {
        EnemyBasic* e = Get<EnemyBasic>(name);
        EXPECT_NE(e, nullptr) << name;
        return *e;
    }
    // Registers a hit as a shot does, with an empty RaycastHit. It counts towards closing the zone
    // but does not kill: the enemy stays alive for the kill check.
    void Register(const char* name) { player().ShootMatrixLikeLogic(Enemy(name), RaycastHit{}); }
    // The animator that carries the player along the track. Its speed is how these tests see the
    // run: 1 while it goes on, 0 once a failed check has stopped it.
    Animator& Run() { return *FindWithTag("Player")->GetComponent<Animator>(); }
    bool AimShown() { return UIController::instance->aim->enabled(); }
    bool Failed() { return UIController::instance->failedMenu->object().activeSelf(); }
};

// Opening with a quota of 0 does not close the zone by itself; the quota is compared only when a
// registration is accepted. The check afterwards needs 0 deaths and finds 0, so it passes.
TEST_F(RunTrack, AQuotaOfZeroClosesAtTheFirstRegistrationAndItsCheckPasses) {
    ASSERT_NO_FATAL_FAILURE(StartWithDirector());
    Object& field = *UIController::instance->gameplayMenu->bulletsCountField;
    // The field must be visible beforehand, or its hiding at the end would prove nothing.
    ASSERT_TRUE(field.activeSelf());
    Event("ActivateBattleZone", 0);
    EXPECT_TRUE(logic().activateBattle);
    EXPECT_TRUE(AimShown());
    EXPECT_TRUE(player().inBattle);
    EXPECT_TRUE(field.activeSelf());

    // With a quota of 0 a single accepted registration would close the zone, so its staying open
    // shows that e10 was ignored.
    Register("e10");  // wave 1 is not armed: no registration
    EXPECT_TRUE(logic().activateBattle);
    // e00 is in wave 0, which is armed. One registration against a quota of 0 closes the zone,
    // moves the counter from 0 to 1 and empties the hit list.
    Register("e00");
    EXPECT_FALSE(logic().activateBattle);
    EXPECT_FALSE(player().inBattle);
    EXPECT_FALSE(AimShown());
    EXPECT_EQ(core().currentIteration, 1);
    EXPECT_TRUE(player().enemyHit.empty());
    EXPECT_FALSE(field.activeSelf()) << "the magazine field hides when the zone ends";

    // The run sends its own close after the quota has already closed the zone. The counter must
    // stay at 1; a second step would skip the wave of e10.
    Event("DeactivateBattleZone");
    EXPECT_EQ(core().currentIteration, 1);
    Event("CalculateEnemiesDefeated");
    EXPECT_FALSE(Failed());
    EXPECT_EQ(Run().speed, 1.0f);

    // The next zone arms the next wave.
    Event("ActivateBattleZone", 1);
    // The counter stands at 1, so only wave 1 is armed: e00 of wave 0 is disarmed again and e21 of
    // wave 2 has to wait.
    EXPECT_TRUE(Enemy("e10").canBeKilled);
    EXPECT_FALSE(Enemy("e00").canBeKilled);
    EXPECT_FALSE(Enemy("e21").canBeKilled);
}

TEST_F(RunTrack, OpeningAnActiveZoneAgainReplacesQuotaAndKillsAndRearmsTheSameWave) {
    ASSERT_NO_FATAL_FAILURE(StartWithDirector());
    Event("ActivateBattleZone", 3);
    // Deaths and registrations are kept apart: this death raises the kill count to 1 even though
    // e20 is in wave 2, and registering e01 fills the hit list with one entry. Both are below the
    // quota of 3, so the zone is still open for the second opening.
    Enemy("e20").Die();
    Register("e01");
    // Armed by hand, so that the second opening has to disarm it; otherwise the check on e10 below
    // would hold without any rearming.
    Enemy("e10").canBeKilled = true;
    ASSERT_EQ(logic().enemiesKilledOnIteration, 1);
    ASSERT_EQ(player().enemyHit.size(), 1u);

    // The quota goes from 3 to 2, and the kill and the hit are dropped rather than carried over.
    // The counter stays at 0 because the zone was never closed, so wave 0 is the one armed again.
    Event("ActivateBattleZone", 2);
    EXPECT_TRUE(logic().activateBattle);
    EXPECT_EQ(logic().requiredEnemiesCount, 2);
    EXPECT_EQ(logic().enemiesKilledOnIteration, 0);
    EXPECT_TRUE(player().enemyHit.empty());
    EXPECT_EQ(core().currentIteration, 0);
    EXPECT_FALSE(Enemy("e10").canBeKilled);
    EXPECT_TRUE(Enemy("e00").canBeKilled);
    EXPECT_TRUE(Enemy("e01").canBeKilled);
}

TEST_F(RunTrack, AZoneClosedEarlyAdvancesTheCounterOnceAndItsCheckStillFailsWithoutDeaths) {
    ASSERT_NO_FATAL_FAILURE(StartWithDirector(0));
    Event("ActivateBattleZone", 2);
    Register("e00");
    EXPECT_TRUE(logic().activateBattle);
    // The first registration left the count at 1 of 2; this one reaches the quota, which closes
    // the zone and moves the counter to 1.
    Register("e01");
    EXPECT_FALSE(logic().activateBattle) << "the quota closes the zone";
    EXPECT_EQ(core().currentIteration, 1);
    Event("DeactivateBattleZone");
    EXPECT_EQ(core().currentIteration, 1) << "the run's own close comes too late to count";

    // Registered is not dead: the bullets have not arrived.
    Event("CalculateEnemiesDefeated");
    // Two registrations but 0 deaths against a quota of 2, so the check fails although the zone
    // closed on its quota.
    EXPECT_TRUE(Failed());
    EXPECT_EQ(Run().speed, 0.0f);
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().back().name, "Level_finish");
    // Parameters are looked up by position, so adding or moving one in the event shifts what these
    // two lines read.
    EXPECT_EQ(Events().back().params.at(1).second, AnalyticsValue(std::string("lose")));
    EXPECT_EQ(Events().back().params.at(3).second, AnalyticsValue(0));
}

TEST_F(RunTrack, WithoutADirectorAFailedCheckOnlyStopsTheRunAndCompletionOnlyResetsTime) {
    ASSERT_NO_FATAL_FAILURE(StartAlone());
    // A quota of 1 with no death makes the check fail; without a director only the animator's
    // speed shows it.
    Event("ActivateBattleZone", 1);
    Event("CalculateEnemiesDefeated");
    EXPECT_EQ(Run().speed, 0.0f);
    Event("DeactivateBattleZone");
    EXPECT_FALSE(logic().activateBattle);
    // Set away from 1 so that the reset by the completion event can be seen.
    Time::SetScale(0.5f);
    Event("LevelCompleteEvent");
    EXPECT_EQ(Time::scale(), 1.0f);
    // Gives an unload the frames it would need to show before the level is looked for.
    Frames(2);
    EXPECT_TRUE(GameController::instance) << "nothing unloads the level";
}

// Runs every case in the same level, one after another, so each must clear what the case before it
// left: the zone is reopened to drop the old kills and the speed is put back to 1.
TEST_F(RunTrack, TheKillCheckCountsDeathsFromAnyCauseOnceEachAndNotRegistrations) {
    ASSERT_NO_FATAL_FAILURE(StartAlone());
    enum Kill { ByDie, ByBullet, ByBarrel, DieAgain, RegisterOnly };
    struct Case {
        const char* name;
        int quota;
        std::vector<Kill> kills;  // each on a fresh enemy, except DieAgain (the last one again)
        bool fails;
    };
    // The check fails when deaths are fewer than the quota. ADeadEnemyCountsOnce has two entries
    // but both hit one enemy, so 1 is less than 2 and it fails; MoreThanTheQuota has 2 deaths for
    // a quota of 1 and passes.
    const Case cases[] = {
        {"OneOfTwo", 2, {ByDie}, true},
        {"TwoOfTwo", 2, {ByDie, ByDie}, false},
        {"AnyCauseMixes", 2, {ByDie, ByBullet}, false},
        {"BulletsOnly", 2, {ByBullet, ByBullet}, false},
        {"ABarrelAndADie", 2, {ByBarrel, ByDie}, false},
        {"ADeadEnemyCountsOnce", 2, {ByDie, DieAgain}, true},
        {"RegisteredButAlive", 1, {RegisterOnly}, true},
        {"MoreThanTheQuota", 1, {ByDie, ByDie}, false},
        {"QuotaZero", 0, {}, false},
    };
    // Counts on across the cases, because earlier enemies are not destroyed and each needs a name
    // of its own.
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh armed enemies in the level, started before the zone opens.
        std::vector<EnemyBasic*> fresh;
        // One enemy is made per entry, even for DieAgain, which leaves its own unused; that keeps
        // the index of an enemy equal to the index of its kill.
        for (size_t i = 0; i < c.kills.size(); ++i) {
            EnemyBasic& e = Object::Create("extra" + std::to_string(made++)).AddComponent<EnemyBasic>();
            // Nothing arms enemies when the level runs alone, so it is done by hand.
            e.canBeKilled = true;
            fresh.push_back(&e);
        }
        Frames(1);
        Event("ActivateBattleZone", c.quota);
        // A failed case leaves the speed at 0, which would make the next one look failed too.
        Run().speed = 1;
        EnemyBasic* last = nullptr;
        for (size_t i = 0; i < c.kills.size(); ++i) {
            // There is no last enemy at the first entry, so a list must not begin with DieAgain.
            EnemyBasic* e = c.kills[i] == DieAgain ? last : fresh[i];
            switch (c.kills[i]) {
                case ByDie:
                case DieAgain:
                    e->Die();
                    break;
                case ByBullet:
                    player().DieEnemyLogic(*e, RaycastHit{});
                    break;
                case ByBarrel: {
                    BarrelBlow& barrel = Object::Create("Barrel").AddComponent<BarrelBlow>();
                    // The barrel's list is filled by hand, so the blow reaches just this enemy.
                    barrel.enemiesAround = {e};
                    barrel.Blow();
                    break;
                }
                case RegisterOnly:
                    player().ShootMatrixLikeLogic(*e, RaycastHit{});
                    break;
            }
            last = e;
        }
        Event("CalculateEnemiesDefeated");
        EXPECT_EQ(Run().speed == 0.0f, c.fails);
    }
}

// Picks which setter presets a parameter and which getter reads it back.
enum class Kind { Bool, Int, Float, Trigger };
// One parameter to look at after the event. The value is a float for every kind: a Bool or Trigger
// is set when it is not 0, an Int is cast.
struct Expect {
    const char* animator;  // the object of the rig's animator: Head, Body, HandsPassive, Gun
    const char* param;
    Kind kind;
    float value;
};
struct EventCase {
    const char* name;
    const char* event;
    ActionArg arg;
    std::vector<Expect> expects;
    int bodyShown;  // -1: not looked at
};
// GoogleTest finds this by the argument's namespace, so it has to stay beside EventCase; failures
// then show the row's name.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

// Each row is one event and what it must leave behind. Arguments are not read alike: HeadTurn
// mirrors for 1 and 2, while wall run and jump begin only at 1 and take 2 as an end. An expected 0
// is a real demand, since the preset is the opposite: headShake is switched on first, and
// HeadShakeOn has to leave it off.
const EventCase kEventCases[] = {
    {"HeadTurnOne",
     "HeadTurn",
     1,
     {{"Head", "headCorner", Kind::Bool, 1}, {"Head", "cornerMirror", Kind::Bool, 1}},
     -1},
    {"HeadTurnTwoMirrorsToo",
     "HeadTurn",
     2,
     {{"Head", "headCorner", Kind::Bool, 1}, {"Head", "cornerMirror", Kind::Bool, 1}},
     -1},
    {"HeadTurnZeroDoesNotMirror",
     "HeadTurn",
     0,
     {{"Head", "headCorner", Kind::Bool, 1}, {"Head", "cornerMirror", Kind::Bool, 0}},
     -1},
    {"HeadShakeOnSetsSpeedAndRunNotTheSwitch",
     "HeadShakeOn",
     1.5f,
     {{"Head", "shakeSpeed", Kind::Float, 1.5f},
      {"HandsPassive", "run", Kind::Bool, 1},
      {"Head", "headShake", Kind::Bool, 0}},
     -1},
    {"HeadShakeOff",
     "HeadShakeOff",
     {},
     {{"HandsPassive", "run", Kind::Bool, 0}, {"Head", "headShake", Kind::Bool, 0}},
     -1},
    {"WallRunLeftOn",
     "WallRunAnimationLeft",
     1,
     {{"HandsPassive", "wallRun", Kind::Bool, 1},
      {"HandsPassive", "wallRunID", Kind::Int, 0},
      {"Head", "wallRun", Kind::Bool, 1},
      {"Head", "wallRunID", Kind::Int, 0},
      {"Gun", "Run", Kind::Bool, 0}},
     -1},
    {"WallRunLeftTwoIsOff",
     "WallRunAnimationLeft",
     2,
     {{"HandsPassive", "wallRun", Kind::Bool, 0},
      {"Head", "wallRun", Kind::Bool, 0},
      {"Head", "wallRunID", Kind::Int, 0}},
     -1},
    {"WallRunRightOn",
     "WallRunAnimationRight",
     1,
     {{"HandsPassive", "wallRun", Kind::Bool, 1},
      {"HandsPassive", "wallRunID", Kind::Int, 1},
      {"Head", "wallRun", Kind::Bool, 1},
      {"Head", "wallRunID", Kind::Int, 1}},
     -1},
    {"HeadAsNormalEndsCornerAndWallRun",
     "HeadAsNormal",
     {},
     {{"Head", "headCorner", Kind::Bool, 0},
      {"Head", "wallRun", Kind::Bool, 0},
      {"Head", "wallRunID", Kind::Int, 0},
      {"HandsPassive", "wallRun", Kind::Bool, 0}},
     -1},
    {"JumpOneShowsLegs",
     "JumpAnimation",
     1,
     {{"Body", "jump", Kind::Bool, 1},
      {"HandsPassive", "jump", Kind::Bool, 1},
      {"Body", "jumpTrigger", Kind::Trigger, 1}},
     1},
    {"JumpTwoIsAnEnd",
     "JumpAnimation",
     2,
     {{"Body", "jump", Kind::Bool, 0},
      {"HandsPassive", "jump", Kind::Bool, 0},
      {"Head", "fall", Kind::Trigger, 1}},
     0},
    {"SlideOn",
     "SlideDownAnimation",
     1,
     {{"Body", "slide", Kind::Bool, 1},
      {"HandsPassive", "slide", Kind::Bool, 1},
      {"Head", "slide", Kind::Bool, 1},
      {"Gun", "Run", Kind::Bool, 0},
      {"Body", "slideTrigger", Kind::Trigger, 1}},
     1},
    {"SlideEndStillShowsLegs",
     "SlideDownAnimation",
     0,
     {{"Body", "slide", Kind::Bool, 0},
      {"HandsPassive", "slide", Kind::Bool, 0},
      {"Head", "slide", Kind::Bool, 0}},
     1},
    {"FallTrigger", "FallTrigger", {}, {{"Head", "fall", Kind::Trigger, 1}}, -1},
    {"ABattleZoneResetsTheHands",
     "ActivateBattleZone",
     1,
     {{"HandsPassive", "jump", Kind::Bool, 0},
      {"HandsPassive", "slide", Kind::Bool, 0},
      {"HandsPassive", "wallRun", Kind::Bool, 0},
      {"HandsPassive", "run", Kind::Bool, 0},
      {"Gun", "Run", Kind::Bool, 0}},
     -1},
};

class RunTrackEvent : public RunTrack, public ::testing::WithParamInterface<EventCase> {};

TEST_P(RunTrackEvent, WritesItsParameters) {
    const EventCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartAlone());
    // Legs the event shows start hidden, as while running (showing them must come before their
    // parameters, since a shown animator starts from its defaults); others are shown for the presets.
    if (c.bodyShown != 1) Named("Body")->SetActive(true);
    // Preset every parameter to the other value, so the event must write it.
    for (const Expect& e : c.expects) {
        Animator& a = *Get<Animator>(e.animator);
        switch (e.kind) {
            case Kind::Bool:
                // An expected 1 is preset to false and an expected 0 to true.
                a.SetBool(e.param, e.value == 0);
                break;
            case Kind::Int:
                // Adding 7 keeps the preset apart from the expected value: 0 starts as 7, 1 starts
                // as 8.
                a.SetInt(e.param, static_cast<int>(e.value) + 7);
                break;
            case Kind::Float:
                a.SetFloat(e.param, e.value + 3);
                break;
            case Kind::Trigger:
                // The rows only expect triggers to be set, so clearing is the opposite state.
                a.ResetTrigger(e.param);
                break;
        }
    }
    Event(c.event, c.arg);
    for (const Expect& e : c.expects) {
        SCOPED_TRACE(std::string(e.animator) + "." + e.param);
        const Animator& a = *Get<Animator>(e.animator);
        switch (e.kind) {
            // A trigger is read through GetBool just as a bool is.
            case Kind::Bool:
            case Kind::Trigger:
                EXPECT_EQ(a.GetBool(e.param), e.value != 0);
                break;
            case Kind::Int:
                EXPECT_EQ(a.GetInt(e.param), static_cast<int>(e.value));
                break;
            case Kind::Float:
                EXPECT_FLOAT_EQ(a.GetFloat(e.param), e.value);
                break;
        }
    }
    // The legs began in the opposite state, hidden for 1 and shown for 0, so either result takes a
    // change made by the event.
    if (c.bodyShown >= 0) {
        EXPECT_EQ(Named("Body")->activeSelf(), c.bodyShown == 1);
    }
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, RunTrackEvent, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An end hides the legs through a delayed step that a new jump does not cancel. Counted from the
// first end, the second jump starts at 0.5 s, the legs still show at 0.9 s and are gone by 1.1 s,
// when that jump is only 0.6 s old.
TEST_F(RunTrack, LegsHideASecondAfterAnEndEvenWhenANewJumpHasBegun) {
    ASSERT_NO_FATAL_FAILURE(StartAlone());
    Object& body = *Named("Body");
    EXPECT_FALSE(body.activeSelf()) << "hidden while running";

    Event("JumpAnimation", 1);
    EXPECT_TRUE(body.activeSelf());
    Event("JumpAnimation", 0);
    EXPECT_FALSE(body.activeSelf()) << "a jump's end hides at once";
    GameSeconds(0.5f);
    Event("JumpAnimation", 1);
    EXPECT_TRUE(body.activeSelf());
    GameSeconds(0.4f);
    EXPECT_TRUE(body.activeSelf());
    GameSeconds(0.2f);
    EXPECT_FALSE(body.activeSelf()) << "the first end's hide lands in the second jump";

    // The delayed hide of the jump has already run, so the one second measured here belongs to the
    // slide alone: shown at 0.9 s, hidden by 1.1 s.
    Event("SlideDownAnimation", 1);
    Event("SlideDownAnimation", 0);
    EXPECT_TRUE(body.activeSelf()) << "a slide's end keeps the legs for a second";
    GameSeconds(0.9f);
    EXPECT_TRUE(body.activeSelf());
    GameSeconds(0.2f);
    EXPECT_FALSE(body.activeSelf());
}

}  // namespace
}  // namespace flowtest
