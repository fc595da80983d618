// The bow on the shipped content: its rig spends the player's flags as triggers, its arrows stick
// and pin what they met, its pooled projectiles react by surface and come back to the pool.
#include <cmath>

#include "CombatWorld.h"
#include "enemies/EnemyParts.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "weapons/ArrowLogic.h"
#include "weapons/BowScript.h"
#include "weapons/StandardizedBow.h"
#include "weapons/StandardizedProjectile.h"

namespace {

using combat::CombatWorld;
using engine::Object;
using engine::vec3;

class Bow : public CombatWorld {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartArena("data/weapons/bow.json"));
        bow = player().object().GetComponentInChildren<BowScript>();
        ASSERT_NE(bow, nullptr);
        arrow = engine::Assets::Load<engine::Template>("templates/weapons/arrow.json");
        ASSERT_NE(arrow, nullptr);
    }

    /// A static box tagged `tag`, `size` across, at `at`.
    Object& Wall(vec3 at, vec3 size, const std::string& tag = "Untagged") {
        Object& o = Object::Create("Wall");
        o.SetTag(tag);
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().size = size;
        return o;
    }
    /// An arrow of the shipped template at `from`, looking along `dir`.
    ArrowLogic& ArrowAt(vec3 from, vec3 dir) {
        Object* o = engine::Instantiate(arrow, from, engine::LookRotation(dir, engine::kWorldUp));
        EXPECT_NE(o, nullptr);
        return *o->GetComponent<ArrowLogic>();
    }
    // Far above the arena, where nothing but what a test builds is in the way.
    const vec3 sky{0, 200, 0};

    BowScript* bow = nullptr;
    const engine::Template* arrow = nullptr;
};

TEST_F(Bow, ReloadRequestsNeverOutliveABowFrameAndLetTheStringDownOnce) {
    engine::Animator& anim = *bow->anim;
    Frames(60);
    ASSERT_TRUE(anim.IsInState(0, "Hold"));
    player().ReloadGun();
    player().ReloadGun();  // a second request while the first is up changes nothing
    Frames(1);
    EXPECT_FALSE(player().onReload);
    Frames(6);
    EXPECT_EQ(anim.GetCurrentStateName(0), "Relax");
    // Let down once, then nocked and drawn again: no second "end" is waiting.
    Frames(120);
    EXPECT_TRUE(anim.IsInState(0, "Hold"));
    player().onReload = true;
    Frames(1);
    EXPECT_FALSE(player().onReload);
}

TEST_F(Bow, AShotLetsTheStringGoButOnlyThePlayersArrowFlies) {
    StandardizedBow& model = *bow->object().GetComponent<StandardizedBow>();
    Frames(60);
    ASSERT_NE(model.heldProjectile(), nullptr);
    ASSERT_GT(model.drawAmount, 0.99f);
    player().shoot = true;
    Frames(3);
    EXPECT_FALSE(player().shoot);
    EXPECT_EQ(bow->anim->GetCurrentStateName(0), "Release");
    // The bow's own projectile went back to the pool instead of flying.
    EXPECT_EQ(model.heldProjectile(), nullptr);
    for (auto& p : model.projectilePool) {
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->activeSelf());
        EXPECT_EQ(p->transform().parent(), model.poolHolder.get());
    }
}

TEST_F(Bow, TheSpawnerLeavesAnArrowToItselfAndAnArrowThatKillsStays) {
    EnemyBasic& e = Enemy("e1");
    // A wall behind the row for the arrow to stick in.
    const vec3 away = glm::normalize(e.transform().position() - player().transform().position());
    Wall(e.transform().position() + 4.0f * away, {30, 8, 1})
        .transform()
        .SetRotation(engine::LookRotation(away, engine::kWorldUp));
    FirstTap();
    Down({540, 1000});
    DragAimTo(ScreenOf(e));
    Event("ActivateBattleZone", 6);
    ArrowLogic* shot = nullptr;
    for (int i = 0; i < 200 && !shot; ++i) {
        Frames(1);
        for (Object* o : world.objects())
            if (o->IsAlive() && o->GetComponent<ArrowLogic>()) shot = o->GetComponent<ArrowLogic>();
    }
    Up();
    ASSERT_NE(shot, nullptr) << "no arrow was shot";
    Object& a = shot->object();
    // Its own impulse of 80 on its body's authored mass, its gravity as authored, and not listed for
    // removal.
    EXPECT_NEAR(glm::length(shot->rig->velocity()), 80.0f / shot->rig->mass, 0.5f);
    EXPECT_FALSE(shot->rig->useGravity);
    EXPECT_TRUE(player().bulletsDelete.empty());
    // The arrow outlives the bullets' 5 s and stays where it stuck.
    engine::Time::SetScale(1);
    for (int i = 0; i < 420 && !shot->isOut; ++i)
        Frames(1);
    Frames(6 * 60);
    ASSERT_TRUE(a.IsAlive());
    EXPECT_TRUE(shot->isOut);
    EXPECT_TRUE(shot->hitEnemy);
    int dead = 0;
    for (Object* o : world.objects())
        if (auto* en = o->IsAlive() ? o->GetComponent<EnemyBasic>() : nullptr) dead += !en->alive;
    EXPECT_GE(dead, 1) << "the arrow killed nobody";
}

TEST_F(Bow, AnArrowStandsTwoThirdsShortOfTheWallItsRayMeetsFromTheNextFrame) {
    Wall(sky + vec3(0, 0, -30), {10, 10, 1});  // its face 29.5 ahead
    ArrowLogic& a = ArrowAt(sky, {0, 0, -1});
    Frames(1);
    ASSERT_TRUE(a.isOut);
    EXPECT_NEAR(a.hitTransform.z, sky.z - 29.5f, 1e-3f);
    Frames(1);
    EXPECT_NEAR(glm::distance(a.transform().position(), a.hitTransform), 1 / 1.5f, 1e-4f);
    Frames(30);
    EXPECT_NEAR(glm::distance(a.transform().position(), a.hitTransform), 1 / 1.5f, 1e-4f);
}

TEST_F(Bow, AnArrowThatMeetsNothingFliesOnAndNeverSticks) {
    ArrowLogic& a = ArrowAt(sky, {0, 1, 0});
    Frames(60);
    EXPECT_FALSE(a.isOut);
    EXPECT_FALSE(a.hitEnemy);
    EXPECT_GT(a.transform().position().y, sky.y + 10);
}

TEST_F(Bow, AnArrowPinsTheFirstBodyPartItsRayMetToTheWallAndIgnoresTheNext) {
    // Two dead enemies in the line (ragdolls, so nothing animates their parts), a wall behind.
    EnemyBasic& first = Enemy("e1");
    EnemyBasic& second = Enemy("e2");
    first.transform().SetPosition(sky + vec3(0, -1.3f, -5));
    second.transform().SetPosition(sky + vec3(0, -1.3f, -8));
    Frames(2);
    first.Die();
    second.Die();
    Wall(sky + vec3(0, 0, -12.5f), {10, 10, 1});
    ArrowLogic& a = ArrowAt(sky, {0, 0, -1});
    // Held still: the bodies leave the line instead.
    a.object().GetComponent<engine::Rigidbody>()->isKinematic = true;
    Frames(1);
    ASSERT_TRUE(a.hitEnemy);
    ASSERT_TRUE(a.enemy);
    engine::Transform* part = a.enemy.get();
    // The hit collider's parent is a body part of the first enemy, not the enemy itself.
    EXPECT_TRUE(part->IsChildOf(first.transform()));
    EXPECT_NE(part, &first.transform());
    EXPECT_NE(part->object().GetComponent<engine::Rigidbody>(), nullptr);
    // Out of the line: its colliders no longer meet the ray.
    auto outOfLine = [](EnemyBasic& e) {
        for (auto* c : e.object().GetComponentsInChildren<engine::Collider>())
            c->SetEnabled(false);
    };
    outOfLine(first);
    Frames(1);
    EXPECT_FALSE(a.isOut) << "the second enemy is still in the line";
    EXPECT_EQ(a.enemy.get(), part);
    outOfLine(second);
    Frames(1);
    ASSERT_TRUE(a.isOut);
    EXPECT_NEAR(a.hitTransform.z, sky.z - 12.0f, 1e-3f);
    EXPECT_EQ(a.enemy.get(), part);
    const vec3 pin = a.hitTransform - a.transform().forward() / 5.0f;
    // Frozen parts show the pull alone: a quarter of the way and more each frame, onto the point.
    auto ragdoll = [&](bool on) {
        for (auto* r : first.object().GetComponentsInChildren<RagdollElement>())
            r->Ragdoll(on);
    };
    ragdoll(false);
    Frames(60);
    EXPECT_LT(glm::distance(part->position(), pin), 1e-3f);
    // A hanging ragdoll pulls on the part between frames; it is still held at the point.
    ragdoll(true);
    float worst = 0;
    Frames(30);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        worst = std::max(worst, glm::distance(part->position(), pin));
    }
    EXPECT_LT(worst, 0.15f);
}

class BowProjectiles : public Bow {
  protected:
    void SetUp() override {
        Bow::SetUp();
        auto* t = engine::Assets::Load<engine::Template>("templates/weapons/bow_hand.json");
        ASSERT_NE(t, nullptr);
        Object* o = engine::Instantiate(t, sky + vec3(0, 0, 40), engine::quat(1, 0, 0, 0));
        ASSERT_NE(o, nullptr);
        hand = o->GetComponent<StandardizedBow>();
        Frames(1);
        ASSERT_EQ(static_cast<int>(hand->projectilePool.size()), hand->poolSize);
    }
    /// Takes the oldest pooled projectile and sends it from `from` at `velocity`, as a release does.
    StandardizedProjectile& Fly(vec3 from, vec3 velocity) {
        Object& p = *hand->projectilePool.front();
        hand->projectilePool.pop_front();
        p.transform().SetParent(nullptr);
        p.transform().SetPositionAndRotation(from, engine::LookRotation(velocity, engine::kWorldUp));
        p.SetActive(true);
        auto& sp = *p.GetComponent<StandardizedProjectile>();
        sp.rigid->isKinematic = false;
        sp.rigid->useGravity = false;
        sp.rigid->SetVelocity(velocity);
        return sp;
    }
    StandardizedBow* hand = nullptr;
};

TEST_F(BowProjectiles, ThePoolIsMadeUnderItsHolderAndNocksTheOldestFirstGrowingWhenEmpty) {
    Object* oldest = hand->projectilePool.front().get();
    for (auto& r : hand->projectilePool) {
        auto& sp = *r->GetComponent<StandardizedProjectile>();
        EXPECT_EQ(r->transform().parent(), hand->poolHolder.get());
        EXPECT_EQ(sp.bowScript.get(), hand);
        EXPECT_EQ(sp.quiver.get(), hand->poolHolder.get());
        EXPECT_EQ(sp.rigid.get(), r->GetComponent<engine::Rigidbody>());
        EXPECT_TRUE(sp.metalParticleInstance);
        EXPECT_FALSE(sp.metalParticleInstance->activeSelf());
        EXPECT_FALSE(r->activeSelf());
    }
    auto& anim = *hand->object().GetComponent<engine::Animator>();
    anim.SetBool("Drawing", true);
    Frames(40);
    ASSERT_EQ(hand->heldProjectile(), oldest);
    EXPECT_TRUE(oldest->activeSelf());
    EXPECT_TRUE(oldest->transform().IsChildOf(hand->transform()));
    anim.SetBool("Drawing", false);
    Frames(2);
    ASSERT_EQ(oldest->transform().parent(), nullptr);
    auto& sp = *oldest->GetComponent<StandardizedProjectile>();
    EXPECT_TRUE(sp.rigid->useGravity);
    EXPECT_NEAR(glm::length(sp.rigid->velocity()), hand->launchSpeed, 1.5f);
    // Empty the queue: the next draw makes one more projectile under the holder.
    hand->projectilePool.clear();
    Frames(30);
    anim.SetBool("Drawing", true);
    Frames(40);
    ASSERT_NE(hand->heldProjectile(), nullptr);
    EXPECT_NE(hand->heldProjectile(), oldest);
    EXPECT_EQ(hand->heldProjectile()->GetComponent<StandardizedProjectile>()->quiver.get(),
              hand->poolHolder.get());
}

TEST_F(BowProjectiles, DrawingBendsTheLimbsAndPullsTheStringThroughTheSkin) {
    auto* skin = hand->object().GetComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->mesh, nullptr);
    std::vector<engine::mat4> joints;
    ASSERT_TRUE(skin->JointMatrices(joints));
    // The furthest-back vertex (the string's middle) and the highest (the upper tip), at rest.
    const vec3 grip = hand->transform().position();
    size_t back = 0, top = 0;
    std::vector<vec3> rest;
    for (size_t i = 0; i < skin->mesh->positions.size(); ++i) {
        rest.push_back(engine::SkinnedMeshRenderer::SkinPoint(*skin->mesh, i, joints));
        const bool middle = std::abs(rest[i].y - grip.y) < 0.01f;
        if (middle && (std::abs(rest[back].y - grip.y) >= 0.01f || rest[i].z > rest[back].z)) back = i;
        if (rest[i].y > rest[top].y) top = i;
    }
    hand->drawAmount = 1;
    Frames(1);  // nothing draws it again: the state machine rests at 0 unless "Drawing"
    hand->drawAmount = 1;
    hand->OnLateUpdate();
    ASSERT_TRUE(skin->JointMatrices(joints));
    const vec3 b = engine::SkinnedMeshRenderer::SkinPoint(*skin->mesh, back, joints);
    const vec3 t = engine::SkinnedMeshRenderer::SkinPoint(*skin->mesh, top, joints);
    const float scale = hand->transform().lossyScale().z;
    EXPECT_NEAR(b.z - rest[back].z, hand->maxDraw * scale, 0.02f);
    EXPECT_GT(t.z - rest[top].z, 0.05f * scale) << "the tip did not come back toward the archer";
    EXPECT_LT(t.y, rest[top].y) << "a bent limb is shorter";
}

TEST_F(BowProjectiles, ASurfaceHitBurstsBySpeedAndPlaysItsSound) {
    struct Case {
        float speed;
        int burst;
    };
    for (const Case c : {Case{30, 15}, Case{1.9f, 0}}) {
        SCOPED_TRACE(c.speed);
        const vec3 at = sky + vec3(20 + c.speed, 0, 0);
        Wall(at + vec3(0, 0, -3), {4, 4, 1}, "Metal");
        const int before = Plays("sounds/sfx/arrow_hit_metal.json");
        StandardizedProjectile& p = Fly(at + vec3(0, 0, c.speed > 10 ? 0 : -2.45f), {0, 0, -c.speed});
        for (int i = 0; i < 120 && !p.collisionHappened; ++i)
            Frames(1);
        ASSERT_TRUE(p.collisionHappened);
        EXPECT_EQ(p.currentParticleInstance.get(), p.metalParticleInstance.get());
        EXPECT_TRUE(p.metalParticleInstance->activeSelf());
        EXPECT_EQ(p.metalHitPS->GetBurst(0).count, c.burst);
        EXPECT_EQ(Plays("sounds/sfx/arrow_hit_metal.json") - before, 1);
        EXPECT_EQ(p.rigid->constraints, engine::FreezeAll);
    }
}

// At bow speed a projectile covers about a metre a physics step: it still stops in a thin board
// with its head in the face it met, not behind the board or through it.
TEST_F(BowProjectiles, AFastProjectileStandsInTheFaceOfAThinBoardItMeets) {
    for (const std::string tag : {"Wood", "Untagged"}) {
        SCOPED_TRACE(tag);
        const vec3 at = sky + vec3(tag == "Wood" ? 60 : 70, 0, 0);
        const float face = at.z - 6 + 0.04f;  // a board 8 cm thick, 6 m ahead
        Wall(at + vec3(0, 0, -6), {2, 2, 0.08f}, tag);
        StandardizedProjectile& p = Fly(at, {0, 0, -45});
        for (int i = 0; i < 60 && !p.collisionHappened; ++i)
            Frames(1);
        ASSERT_TRUE(p.collisionHappened);
        Frames(2);
        const vec3 tail = p.transform().position();
        // The template's box reaches 0.8 of its scale ahead of its origin.
        const float tip = tail.z - 0.8f * std::abs(p.transform().lossyScale().z);
        EXPECT_LT(tip, face) << "the head is in the board";
        EXPECT_GT(tip, face - 0.2f) << "not through it: tip at " << tip << ", face at " << face;
        EXPECT_NEAR(tail.x, at.x, 1e-3f);
    }
}

TEST_F(BowProjectiles, ProjectilesPassEachOtherAndAnUntaggedWallStopsOneQuietly) {
    StandardizedProjectile& a = Fly(sky + vec3(-40, 0, 0), {20, 0, 0});
    // They cross 0.1 s after release.
    StandardizedProjectile& b = Fly(sky + vec3(-40, 0, -4), {20, 0, 40});
    Wall(sky + vec3(-30, 0, 0), {1, 4, 4});
    int sounds = 0;
    for (auto* s : {"flesh", "wood", "stone", "metal"})
        sounds += Plays(std::string("sounds/sfx/arrow_hit_") + s + ".json");
    for (int i = 0; i < 60 && !a.collisionHappened; ++i) {
        Frames(1);
        if (!a.collisionHappened) {
            EXPECT_FALSE(b.collisionHappened) << "stopped by the other projectile";
        }
    }
    ASSERT_TRUE(a.collisionHappened);
    EXPECT_FALSE(a.currentParticleInstance);
    EXPECT_NEAR(glm::length(a.rigid->velocity()), 0.0f, 1e-4f);
    int after = 0;
    for (auto* s : {"flesh", "wood", "stone", "metal"})
        after += Plays(std::string("sounds/sfx/arrow_hit_") + s + ".json");
    EXPECT_EQ(after, sounds);
}

TEST_F(BowProjectiles, AStoppedProjectileGoesBackToThePoolFiveSecondsAfterRelease) {
    engine::Time::SetScale(1);
    Wall(sky + vec3(40, 0, -3), {4, 4, 1}, "Wood");
    StandardizedProjectile& p = Fly(sky + vec3(40, 0, 0), {0, 0, -30});
    const float released = engine::Time::now();
    for (int i = 0; i < 60 && !p.collisionHappened; ++i)
        Frames(1);
    ASSERT_TRUE(p.collisionHappened);
    Object& effect = *p.woodParticleInstance;
    ASSERT_TRUE(effect.activeSelf());
    const size_t queued = hand->projectilePool.size();
    while (engine::Time::now() - released < 4.9f)
        Frames(1);
    EXPECT_TRUE(p.object().activeSelf()) << "back too early";
    EXPECT_EQ(p.transform().parent(), nullptr);
    while (engine::Time::now() - released < 5.1f)
        Frames(1);
    EXPECT_FALSE(p.object().activeSelf());
    EXPECT_FALSE(effect.activeSelf());
    EXPECT_EQ(p.transform().parent(), hand->poolHolder.get());
    ASSERT_EQ(hand->projectilePool.size(), queued + 1);
    EXPECT_EQ(hand->projectilePool.back().get(), &p.object());
    EXPECT_FALSE(p.collisionHappened);
    EXPECT_EQ(p.rigid->constraints, engine::FreezeNone);
}

}  // namespace
