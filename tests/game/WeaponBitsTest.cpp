// The small components that models and bullets carry: a state's sound, a camera-facing object, a
// bullet's impact and a kill's blood.
#include "CombatWorld.h"
#include "enemies/BarrelBlow.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "save/PreferencesManager.h"
#include "weapons/ImpactFx.h"
#include "weapons/LookAtCamera.h"

namespace {

using combat::CombatWorld;
using engine::vec3;

class WeaponBits : public CombatWorld {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartArena()); }
};

TEST_F(WeaponBits, AStateWithASoundPlaysItOnItsObjectsSourceAtEveryEntry) {
    engine::Object& o = engine::Object::Create("Model");
    auto& source = o.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    auto& anim = o.AddComponent<engine::Animator>();
    anim.controller = engine::Assets::Load<engine::AnimatorController>(Fixture("sound_states.json"));
    ASSERT_NE(anim.controller, nullptr);
    Frames(1);
    auto* click = engine::Assets::Load<engine::AudioClip>("sounds/click.json");
    auto* boom = engine::Assets::Load<engine::AudioClip>("sounds/explosion.json");

    anim.Play("Click", 0);
    Frames(1);
    EXPECT_EQ(source.clip, click);
    EXPECT_TRUE(source.isPlaying());
    anim.Play("Boom", 0);  // the second state's clip replaces the first on the same source
    Frames(1);
    EXPECT_EQ(source.clip, boom);
    EXPECT_EQ(Plays("sounds/explosion.json"), 1);
    anim.Play("Boom", 0);  // entered again while its clip plays: it starts over
    Frames(1);
    EXPECT_EQ(Plays("sounds/explosion.json"), 2);

    PreferencesManager::instance->sound.current = false;  // not consulted
    anim.Play("Click", 0);
    Frames(1);
    EXPECT_EQ(source.clip, click);
    EXPECT_EQ(Plays("sounds/click.json"), 2);
}

TEST_F(WeaponBits, ACameraFacingObjectKeepsFacingTheMovingCameraMirroredOnX) {
    engine::Object& o = engine::Object::Create("Sign");
    o.transform().SetPosition({2, 1.5f, -6});
    o.AddComponent<LookAtCamera>();
    engine::Transform& camera = cam->transform();
    const vec3 placesOfCamera[] = {camera.position(), {-4, 3, 2}, {8, 1, -6}, {2, 9, -14}};
    for (const vec3 at : placesOfCamera) {
        camera.SetPosition(at);
        Frames(1);
        const vec3 toCamera = glm::normalize(at - o.transform().position());
        EXPECT_NEAR(glm::dot(o.transform().forward(), toCamera), 1.0f, 1e-4f)
            << "camera at " << at.x << ", " << at.y << ", " << at.z;
        EXPECT_EQ(o.transform().localScale(), vec3(-1, 1, 1));
    }
}

// A bullet's impact is its surface's: the surface tag of the object or its nearest tagged ancestor
// first, then an enemy's body as flesh and a barrel as metal, anything else `other`.
TEST_F(WeaponBits, AnImpactTakesTheTemplateOfTheSurfaceItMeets) {
    engine::Object& bullet = engine::Object::Create("Bullet");
    ImpactFx& fx = bullet.AddComponent<ImpactFx>();
    const char* const kinds[] = {"wood", "stone", "metal", "flesh", "dirt"};
    const engine::Template* t[5];
    for (int i = 0; i < 5; ++i) {
        t[i] = engine::Assets::LoadTemplate(std::string("templates/range/impact_") + kinds[i] + ".json");
        ASSERT_NE(t[i], nullptr) << kinds[i];
    }
    fx.wood = t[0];
    fx.stone = t[1];
    fx.metal = t[2];
    fx.flesh = t[3];
    fx.other = t[4];
    auto made = [](const char* tag, engine::Object* parent = nullptr) -> engine::Object& {
        engine::Object& o = engine::Object::Create(tag, parent ? &parent->transform() : nullptr);
        if (*tag) o.SetTag(tag);
        return o;
    };
    engine::Object& stone = made("Stone");
    engine::Object& barrel = made("");
    barrel.AddComponent<BarrelBlow>();
    engine::Object& woodenBarrel = made("Wood");
    woodenBarrel.AddComponent<BarrelBlow>();
    struct Case {
        const char* what;
        engine::Object& hit;
        const engine::Template* impact;
    };
    const Case cases[] = {
        {"a wooden board", made("Wood"), fx.wood},
        {"a part under a stone block", made("", &stone), fx.stone},
        {"a metal plate", made("Metal"), fx.metal},
        {"a dummy", made("Flesh"), fx.flesh},
        {"an enemy's part", made("Enemy", &Enemy("e0").object()), fx.flesh},
        {"an untagged part of a hierarchy whose root is an enemy", made("", &made("Enemy")), fx.flesh},
        {"a barrel's part", made("", &barrel), fx.metal},
        {"a barrel tagged wood", woodenBarrel, fx.wood},
        {"an untagged wall", made(""), fx.other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fx.ForSurface(c.hit), c.impact) << c.what;
}

// A kill's blood spray leaves its pool on the ground under the body, not on the body, lying flat,
// and the pool outlives the spray; a spray with no ground below leaves nothing.
TEST_F(WeaponBits, BloodLeavesAPoolFlatOnTheGroundBelowTheBodyThatOutlivesTheSpray) {
    const engine::Template* blood = engine::Assets::LoadTemplate("templates/blood.json");
    ASSERT_NE(blood, nullptr);
    const vec3 chest = Enemy("e0").transform().position() + vec3(0, 1.2f, 0);
    engine::Instantiate(blood, chest, engine::quat(1, 0, 0, 0));
    engine::Instantiate(blood, vec3(500, 1.2f, 0), engine::quat(1, 0, 0, 0));  // beyond the arena's ground
    Frames(3);
    ASSERT_EQ(CountNamed("blood_pool"), 1);
    engine::Object* pool = Named("blood_pool");
    EXPECT_NEAR(pool->transform().position().y, 0.01f, 1e-3f) << "on the ground's top, just above it";
    EXPECT_NEAR(pool->transform().position().x, chest.x, 1e-3f);
    EXPECT_NEAR(glm::dot(pool->transform().up(), engine::kWorldUp), 1.0f, 1e-4f);
    for (int i = 0; i < 1200 && CountNamed("Blood") > 0; ++i)
        Frames(1);
    EXPECT_EQ(CountNamed("Blood"), 0) << "the spray goes away";
    EXPECT_EQ(CountNamed("blood_pool"), 1) << "its pool stays";
}

// An enemy's shot is a streak of light that grows out of the muzzle and, flying at the camera and
// past it, is never drawn within 1.5 m of it: it never covers the screen or the gun.
TEST_F(WeaponBits, AnEnemyShotIsAStreakOfLightThatNeverComesWithinAMetreAndAHalfOfTheCamera) {
    const engine::Template* bullet = engine::Assets::LoadTemplate("templates/enemy_bullet.json");
    ASSERT_NE(bullet, nullptr);
    const vec3 eye = cam->transform().position();
    // Fired from 25 m ahead at a point beside the eye, as an enemy's aim offset sends it.
    const vec3 from = eye + cam->transform().forward() * 25.0f, at = eye + vec3(0.3f, -0.2f, 0);
    engine::Object* b = engine::Instantiate(bullet, from, engine::LookRotation(at - from, engine::kWorldUp));
    b->GetComponent<engine::Rigidbody>()->AddForce(100.0f * b->transform().forward(),
                                                   engine::ForceMode::Impulse);
    auto& render = *world.GetSystem<engine::RenderSystem>();
    int drawn = 0, passed = 0;
    float nearest = 1e9f;
    for (int i = 0; i < 60 && b->IsAlive(); ++i) {
        Frames(1);
        engine::FrameData f;
        render.Collect(f);
        ASSERT_FALSE(f.views.empty());
        const engine::QuadList& q = f.views[0].transparent;
        bool seen = false;
        for (const engine::QuadBatch& batch : q.batches) {
            if (batch.blend != engine::BlendMode::Additive || batch.texture) continue;  // lines of light only
            for (uint32_t v = batch.first; v < batch.first + batch.count; ++v)
                nearest = std::min(nearest, glm::distance(q.vertices[v].position, f.views[0].position));
            seen = seen || batch.count > 0;
        }
        drawn += seen;
        passed += glm::dot(b->transform().position() - eye, cam->transform().forward()) < 0;
    }
    EXPECT_GT(drawn, 3) << "the streak is seen on its way in";
    EXPECT_GT(passed, 0) << "the shot flew past the camera";
    EXPECT_GE(nearest, 1.5f);
}

// A shot that lands leaves the impact of what it lands on and plays that surface's sound, through
// the sound board (so the sound switch holds): by the collider's tag or its ancestor's, flesh on an
// enemy and metal on a barrel whatever their tags, a plain puff on anything untagged.
TEST_F(WeaponBits, AShotLeavesTheImpactAndSoundOfTheSurfaceItLandsOn) {
    const engine::Template* bullet = engine::Assets::LoadTemplate("templates/weapons/visual_bullet.json");
    ASSERT_NE(bullet, nullptr);
    struct Case {
        const char* tag;  // of a wall set up 10 m ahead, or "enemy" / "barrel"
        const char* impact;
        const char* clip;
    };
    const Case cases[] = {
        {"Wood", "impact_wood", "sounds/range/hit_wood.json"},
        {"Stone", "impact_stone", "sounds/range/hit_stone.json"},
        {"Metal", "impact_sparks", "sounds/range/hit_metal.json"},
        {"", "impact_dust", "sounds/range/hit_dirt.json"},
        {"enemy", "impact_flesh", "sounds/range/hit_flesh.json"},
    };
    const vec3 eye = cam->transform().position();
    for (const Case& c : cases) {
        vec3 target = Enemy("e2").transform().position() + vec3(0, 1.2f, 0);
        engine::Object* wall = nullptr;
        if (std::string(c.tag) != "enemy") {
            wall = &engine::Object::Create("wall");
            wall->SetTag(c.tag);
            // A post on a plinth: the tag is the plinth's, the collider the post's, as a kit's look
            // hangs under its collider.
            engine::Object& post = engine::Object::Create("post", &wall->transform());
            post.AddComponent<engine::BoxCollider>();
            wall->transform().SetPosition(eye + vec3(-3, 4, -10));
            target = wall->transform().position();
        }
        const int before = Plays(c.clip);
        engine::Object* b =
            engine::Instantiate(bullet, eye, engine::LookRotation(target - eye, engine::kWorldUp));
        b->GetComponent<engine::Rigidbody>()->SetVelocity(b->transform().forward() * 400.0f);
        for (int i = 0; i < 30 && !Named(c.impact); ++i)
            Frames(1);
        EXPECT_NE(Named(c.impact), nullptr) << c.tag;
        EXPECT_EQ(Plays(c.clip) - before, 1) << c.tag;
        for (const char* other :
             {"impact_wood", "impact_stone", "impact_sparks", "impact_dust", "impact_flesh"})
            if (std::string(other) != c.impact) {
                EXPECT_EQ(Named(other), nullptr) << c.tag << " left " << other;
            }
        if (wall) engine::Destroy(*wall);
        for (int i = 0; i < 240 && Named(c.impact); ++i)
            Frames(1);  // the impact goes (holes stay longer: taken away here)
        if (engine::Object* left = Named(c.impact)) engine::Destroy(*left);
        Frames(1);
    }

    PreferencesManager::instance->sound.current = false;
    const int before = Plays("sounds/range/hit_flesh.json");
    const vec3 chest = Enemy("e3").transform().position() + vec3(0, 1.2f, 0);
    engine::Object* b = engine::Instantiate(bullet, eye, engine::LookRotation(chest - eye, engine::kWorldUp));
    b->GetComponent<engine::Rigidbody>()->SetVelocity(b->transform().forward() * 400.0f);
    Frames(20);
    EXPECT_NE(Named("impact_flesh"), nullptr);
    EXPECT_EQ(Plays("sounds/range/hit_flesh.json"), before) << "the sound switch is off";
}

}  // namespace
