// Shots register enemies against the zone's quota; bullets kill what they touch.
#include <functional>

#include "CombatWorld.h"
#include "engine/audio/AudioMixer.h"
#include "ui/TextFlow.h"
#include "ui/UIController.h"

namespace {

using combat::CombatWorld;

class ShootingKills : public CombatWorld {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartArena()); }

    /// Finger down and the aim on the enemy, ready for a zone.
    void AimAt(EnemyBasic& e) {
        if (player().awaitingFirstTap()) FirstTap();
        if (!held) Down({540, 1000});
        held = true;
        DragAimTo(ScreenOf(e));
    }
    bool StepUntil(const std::function<bool()>& done, float gameSeconds = 2) {
        const float end = engine::Time::now() + gameSeconds;
        while (!done() && engine::Time::now() < end)
            Frames(1);
        return done();
    }
    bool held = false;
};

TEST_F(ShootingKills, ABattleRunsInSlowMotionAndNormalTimeComesBackOverAFewPhysicsSteps) {
    float pitch = 0;
    engine::AudioMixer& mixer = *player().audioMixer;
    Event("ActivateBattleZone", 2);
    EXPECT_FLOAT_EQ(engine::Time::scale(), GameCore::instance->slowMoTime);
    ASSERT_TRUE(mixer.GetFloat("Pitch", pitch));
    EXPECT_FLOAT_EQ(pitch, 1);
    Frames(10);
    Event("DeactivateBattleZone");
    // Raised by 6 x the step per physics step from 0.3; the step that passes 1 is cut back to
    // exactly 1 at the next physics step.
    int frames = 0;
    while (engine::Time::scale() != 1.0f && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_FLOAT_EQ(engine::Time::scale(), 1);
    EXPECT_GT(frames, 1);
    EXPECT_LT(frames, 30);
    ASSERT_TRUE(mixer.GetFloat("Pitch", pitch));
    EXPECT_FLOAT_EQ(pitch, 1.6f);  // 1.6 outside battle
}

TEST_F(ShootingKills, AnEnemyHitByManyShotsIsRegisteredOnce) {
    gun->bulletsPerAmmo = 3;  // bullets that kill nothing: the enemy stays under the aim
    gun->bulletPrefab = engine::Assets::LoadTemplate(Fixture("immortal_bullet.json"));
    ASSERT_NE(gun->bulletPrefab, nullptr);
    EnemyBasic& e = Enemy("e2");
    AimAt(e);
    Event("ActivateBattleZone", 2);
    ASSERT_TRUE(StepUntil([&] { return player().bulletsDelete.size() >= 6; }));
    Up();
    EXPECT_EQ(player().enemyHit.size(), 1u);
    EXPECT_EQ(player().enemyHit[0].enemy.get(), &e);
    EXPECT_TRUE(player().inBattle);  // one of two
    // ImFlyToImmortal: each bullet is destroyed by the enemy it touches and kills nothing.
    ASSERT_TRUE(StepUntil([&] { return CountNamed("ImmortalBullet") == 0; }));
    EXPECT_TRUE(e.alive);
    EXPECT_EQ(logic().enemiesKilledOnIteration, 0);
}

TEST_F(ShootingKills, TheQuotaClosesTheZoneAtOnceAndBulletsInFlightStillKill) {
    EnemyBasic& first = Enemy("e1");
    EnemyBasic& second = Enemy("e4");
    AimAt(first);
    Event("ActivateBattleZone", 2);
    ASSERT_TRUE(StepUntil([&] { return player().bulletsDelete.size() == 1; }));
    DragAimTo(ScreenOf(second));
    ASSERT_TRUE(StepUntil([&] { return player().bulletsDelete.size() == 2; }));
    Up();
    // The second registration met the quota in the frame of the shot, before any bullet arrived.
    EXPECT_FALSE(player().inBattle);
    EXPECT_TRUE(player().enemyHit.empty());
    EXPECT_EQ(GameCore::instance->currentIteration, 1);
    // The first bullet may have landed while the aim moved on; the second has only just left.
    EXPECT_TRUE(second.alive);
    EXPECT_FALSE(UIController::instance->aim->enabled());

    ASSERT_TRUE(StepUntil([&] { return !first.alive && !second.alive; }));
    EXPECT_EQ(logic().enemiesKilledOnIteration, 2);
    EXPECT_EQ(player().bulletsDelete.size(), 2u);  // no further burst outside the zone
}

TEST_F(ShootingKills, AnEnemyRunningToCoverIsNotRegisteredByTheRayButByItsBullet) {
    EnemyBasic& e = Enemy("e2");
    engine::Object& spot = engine::Object::Create("CoverSpot");
    spot.transform().SetPosition(e.transform().position() + engine::vec3(6, 0, -6));
    e.cover = &spot.transform();  // set and not reached
    AimAt(e);
    Event("ActivateBattleZone", 5);
    ASSERT_TRUE(StepUntil([&] { return player().bulletsDelete.size() == 1; }));
    Up();
    EXPECT_TRUE(player().enemyHit.empty()) << "the ray registered an enemy on its way to cover";
    ASSERT_TRUE(StepUntil([&] { return !e.alive; }));
    ASSERT_EQ(player().enemyHit.size(), 1u);
    EXPECT_EQ(player().enemyHit[0].enemy.get(), &e);
}

TEST_F(ShootingKills, EverySecondBulletKillOfAZoneShowsDoubleKill) {
    UIController& ui = *UIController::instance;
    const char* row[] = {"e0", "e1", "e2", "e3", "e4", "e5"};
    AimAt(Enemy(row[0]));
    Event("ActivateBattleZone", 7);  // more than the row: the zone stays open
    for (int i = 0; i < 6; ++i) {
        EnemyBasic& e = Enemy(row[i]);
        DragAimTo(ScreenOf(e));
        engine::Ref<TextFlow> before = ui.lastTextFlow();
        ASSERT_TRUE(StepUntil([&] { return !e.alive; })) << row[i];
        const bool shown = engine::Ref<TextFlow>(ui.lastTextFlow()) != before;
        EXPECT_EQ(shown, i % 2 == 1) << "kill " << i + 1;
        if (shown) {
            EXPECT_EQ(ui.lastTextFlow()->myText->text, "DOUBLE KILL");
        }
        // Each badge rings its sting, once, through the sound board.
        EXPECT_EQ(Plays("sounds/sfx/double_kill.json"), (i + 1) / 2) << "kill " << i + 1;
    }
    EXPECT_EQ(logic().enemiesKilledOnIteration, 6);
}

TEST_F(ShootingKills, TheKillCountStartsAgainInTheNextZone) {
    UIController& ui = *UIController::instance;
    AimAt(Enemy("e0"));
    Event("ActivateBattleZone", 7);
    ASSERT_TRUE(StepUntil([&] { return !Enemy("e0").alive; }));
    Up();
    held = false;
    Event("DeactivateBattleZone");
    GameCore::instance->currentIteration = 0;  // the same wave again
    Event("ActivateBattleZone", 7);
    engine::Ref<TextFlow> before = ui.lastTextFlow();
    AimAt(Enemy("e1"));
    ASSERT_TRUE(StepUntil([&] { return !Enemy("e1").alive; }));
    EXPECT_TRUE(engine::Ref<TextFlow>(ui.lastTextFlow()) == before)
        << "the first kill of a zone showed a text";
}

// What a bullet does to the enemy it touches.
struct Contact {
    const char* name;
    const char* enemy;
    bool deadBefore, immortal;
    bool aliveAfter, registered, killCounted, blood;
};

void PrintTo(const Contact& c, std::ostream* os) {
    *os << c.name;
}

class BulletContact : public ShootingKills, public ::testing::WithParamInterface<Contact> {};

TEST_P(BulletContact, DestroysTheBulletAndKillsOnlyAnArmedLiveEnemy) {
    const Contact& c = GetParam();
    Event("ActivateBattleZone", 7);  // arms the first wave
    EnemyBasic& e = Enemy(c.enemy);
    if (c.deadBefore) {
        e.Die();
        Frames(2);
    }
    const int killsBefore = logic().enemiesKilledOnIteration;
    const int bloodBefore = CountNamed("Blood");
    const engine::Template* bullet = engine::Assets::LoadTemplate(
        c.immortal ? Fixture("immortal_bullet.json") : "templates/weapons/bullet_player.json");
    engine::Ref<engine::Object> b = BulletAt(e, bullet);
    ASSERT_TRUE(b);
    ASSERT_TRUE(StepUntil([&] { return !b; }, 1)) << "the bullet flew on";
    EXPECT_EQ(e.alive, c.aliveAfter);
    EXPECT_EQ(player().enemyHit.size(), c.registered ? 1u : 0u);
    EXPECT_EQ(logic().enemiesKilledOnIteration - killsBefore, c.killCounted ? 1 : 0);
    EXPECT_EQ(CountNamed("Blood") - bloodBefore, c.blood ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BulletContact,
    ::testing::Values(Contact{"armed", "e2", false, false, false, true, true, true},
                      // A dead enemy that is still armed bleeds but is not killed again.
                      Contact{"armedDead", "e2", true, false, false, true, false, true},
                      Contact{"immortalBullet", "e2", false, true, true, false, false, false},
                      Contact{"unarmed", "late", false, false, true, false, false, false}),
    [](const ::testing::TestParamInfo<Contact>& i) { return std::string(i.param.name); });

TEST_F(ShootingKills, TwoReloadRequestsBeforeTheNextBattleGiveOneReload) {
    Event("ReloadGun");
    Event("ReloadGun");
    GameSeconds(1);
    EXPECT_TRUE(player().onReload);
    EXPECT_EQ(Plays("sounds/reload.json"), 1);
    // The next battle lowers the flag; a request after it reloads again.
    Event("ActivateBattleZone", 3);
    Frames(2);
    EXPECT_FALSE(player().onReload);
    Event("ReloadGun");
    GameSeconds(1);
    EXPECT_EQ(Plays("sounds/reload.json"), 2);
}

}  // namespace
