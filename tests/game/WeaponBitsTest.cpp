// The small components that models and bullets carry: a state's sound, a camera-facing object, a
// bullet's impact and a kill's blood.
#include "CombatWorld.h"
#include "enemies/BarrelBlow.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Transform.h"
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

}  // namespace
