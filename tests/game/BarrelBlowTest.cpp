// Explosive barrels kill the enemies listed around them, once every one of them is armed.
#include "CombatWorld.h"
#include "enemies/BarrelBlow.h"
#include "ui/TextFlow.h"
#include "ui/UIController.h"

namespace {

using combat::CombatWorld;
using engine::vec3;

// Starts each test in the arena with the row already armed, so a barrel that stays whole does so
// because of its own list and not because the zone is closed.
class BarrelBlowing : public CombatWorld {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartArena());
        Event("ActivateBattleZone", 7);  // arms the row e0..e5; "late" stays unarmed
    }
    // Gives null when the object is missing or has no barrel component.
    BarrelBlow* Barrel(const std::string& name) {
        engine::Object* o = Named(name);
        return o ? o->GetComponent<BarrelBlow>() : nullptr;
    }
};

TEST_F(BarrelBlowing, ABarrelListingAnUnarmedEnemyNeverBlows) {
    struct Case {
        const char* barrel;
        bool blows;
    };
    // One arena serves all three barrels in turn, so explosions are counted as a difference from
    // the number before each case.
    for (const Case c : {Case{"barrelLate", false}, Case{"barrelMixed", false}, Case{"barrelNear", true}}) {
        SCOPED_TRACE(c.barrel);
        BarrelBlow* b = Barrel(c.barrel);
        ASSERT_NE(b, nullptr);
        const int explosions = CountNamed("Explosion");
        // The reference turns false once the object is destroyed, which ends the loop below. A
        // barrel that refuses is asked three times, to show that repeated calls do not wear it
        // down.
        engine::Ref<engine::Object> barrel = &b->object();
        // Copied first, because the list belongs to the barrel and would go with it.
        std::vector<engine::Ref<EnemyBasic>> around = b->enemiesAround;
        for (int i = 0; i < 3 && barrel; ++i) {
            barrel->GetComponent<BarrelBlow>()->Blow();
            Frames(1);
        }
        EXPECT_EQ(!barrel, c.blows);
        EXPECT_EQ(CountNamed("Explosion") - explosions, c.blows ? 1 : 0);
        for (auto& e : around)
            EXPECT_EQ(e->alive, !c.blows) << e->object().name();
    }
}

TEST_F(BarrelBlowing, APlayerBulletBlowsTheBarrelAndFliesOn) {
    engine::Object& barrel = *Named("barrelNear");
    const vec3 at = barrel.transform().position();
    // The bullet starts 1.5 m from the barrel on the +z side, and its impulse along -z carries it
    // straight in.
    const vec3 from = at + vec3(0, 0, 1.5f);
    engine::Ref<engine::Object> bullet =
        engine::Instantiate(engine::Assets::LoadTemplate("templates/weapons/bullet_player.json"), from,
                            engine::LookRotation(at - from, engine::kWorldUp));
    bullet->GetComponent<engine::Rigidbody>()->AddForce(vec3(0, 0, -40), engine::ForceMode::Impulse);
    // A plain C++ reference cannot tell that its object is gone, so the barrel's end is checked
    // through this one.
    engine::Ref<engine::Object> b = &barrel;
    GameSeconds(0.1f);
    EXPECT_FALSE(b);
    EXPECT_TRUE(bullet);
    EXPECT_FALSE(Enemy("e0").alive);
    EXPECT_FALSE(Enemy("e1").alive);
}

TEST_F(BarrelBlowing, TheBlastBleedsTowardTheBarrelPushesTheBodiesAndRegistersWithoutCountingKills) {
    BarrelBlow& b = *Barrel("barrelNear");
    // Positions are copied before the blast, since the barrel does not outlast the next frame.
    const vec3 barrel = b.transform().position();
    EnemyBasic& e0 = Enemy("e0");
    EnemyBasic& e1 = Enemy("e1");
    b.Blow();
    // Right after the blast, before any physics step.
    std::vector<engine::Object*> blood;
    // The world's list can still hold destroyed objects, hence the check that each is alive.
    for (engine::Object* o : world.objects())
        if (o->IsAlive() && o->name() == "Blood") blood.push_back(o);
    ASSERT_EQ(blood.size(), 2u);
    for (EnemyBasic* e : {&e0, &e1}) {
        SCOPED_TRACE(e->object().name());
        const vec3 at = e->transform().position();
        engine::Object* mine = nullptr;
        // Pairs a blood effect with its enemy by place, within 1 mm, so the order of creation does
        // not matter.
        for (engine::Object* o : blood)
            if (glm::distance(o->transform().position(), at + engine::kWorldUp) < 1e-3f) mine = o;
        ASSERT_NE(mine, nullptr) << "no blood 1 m above the enemy";
        const vec3 toBarrel = glm::normalize(barrel - at);
        // A dot product of two unit vectors near 1 means the effect's up axis points from the
        // enemy to the barrel, here within about 0.8 degrees.
        EXPECT_NEAR(glm::dot(mine->transform().up(), toBarrel), 1.0f, 1e-4f);

        EXPECT_FALSE(e->alive);
        engine::Rigidbody& rig = *e->defaultForceRig;
        // The offset is not normalised, so a body further out is pushed harder. An upright enemy 2
        // m away on level ground gets 340 outward and 460 up, about 572 in all; divided by the
        // body's mass, that is the expected speed.
        const vec3 push = (at - barrel) * 170.0f + e->transform().up() * 460.0f;
        const vec3 v = rig.velocity();
        EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(push)), 1.0f, 1e-3f);
        EXPECT_NEAR(glm::length(v), glm::length(push) / rig.mass, 1e-2f * glm::length(push) / rig.mass);
    }
    // The two deaths do enter the player's hit list and the iteration's kill total; what they must
    // leave alone is the kill streak tested below.
    EXPECT_EQ(player().enemyHit.size(), 2u);
    EXPECT_EQ(logic().enemiesKilledOnIteration, 2);
    Frames(1);
    EXPECT_EQ(Named("barrelNear"), nullptr);
    EXPECT_EQ(CountNamed("Explosion"), 1);

    // Barrel deaths do not count toward "DOUBLE KILL": the next bullet kill is the first.
    UIController& ui = *UIController::instance;
    engine::Ref<TextFlow> before = ui.lastTextFlow();
    const engine::Template* bullet = engine::Assets::LoadTemplate("templates/weapons/bullet_player.json");
    EnemyBasic& e2 = Enemy("e2");
    BulletAt(e2, bullet);
    GameSeconds(0.2f);
    ASSERT_FALSE(e2.alive);
    // Had the barrel's victims counted, this kill would have come third and could have brought up
    // a text. The second bullet kill, on e3, is the one that must.
    EXPECT_TRUE(engine::Ref<TextFlow>(ui.lastTextFlow()) == before);
    EnemyBasic& e3 = Enemy("e3");
    BulletAt(e3, bullet);
    GameSeconds(0.2f);
    ASSERT_FALSE(e3.alive);
    EXPECT_FALSE(engine::Ref<TextFlow>(ui.lastTextFlow()) == before);
}

}  // namespace
