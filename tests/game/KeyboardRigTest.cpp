// The keyboard-and-pointer rigs on a small model: a state machine with every name they use, a
// weapon camera, two audio sources and the four labels, driven through the scripted input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ShippedGame.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "weapons/BoltActionSniperScriptMorv.h"
#include "weapons/GrenadeLauncherScriptMorv.h"
#include "weapons/RocketLauncherScriptMorv.h"

namespace {

using engine::Key;
using engine::Object;
using engine::Time;

// Fixture for the rig tests. Make builds a rig with its animator, sounds, camera and labels, the
// key helpers queue events on the scripted input, and Frames runs the world so that the rig reads
// them. A test then checks the rig's public fields, the animator, the camera or the audio log. The
// camera member belongs to the rig built last, since Make replaces it.
class KeyboardRigs : public gametest::ShippedGameWorld {
  protected:
    // The time scale is static and the digit-key test ends on 0.1, so each test puts it back to 1
    // first. A fatal failure here skips the test body, so no test runs with a null clip, which
    // Plays would dereference.
    void SetUp() override {
        world.CreateScene("Range");
        Time::SetScale(1);
        aimSound = engine::Assets::Load<engine::AudioClip>("sounds/click.json");
        shotSound = engine::Assets::Load<engine::AudioClip>("sounds/rifle_shot.json");
        reloadSound = engine::Assets::Load<engine::AudioClip>("sounds/reload.json");
        ASSERT_TRUE(aimSound && shotSound && reloadSound);
    }

    /// A rig on an inactive object, authored by `author`, then activated (so its creation sees
    /// the authored values) and run for one frame.
    template <class T>
    T& Make(const std::function<void(T&)>& author = {}) {
        Object& o = Object::Create("Rig");
        o.SetActive(false);
        auto& anim = o.AddComponent<engine::Animator>();
        anim.controller = engine::Assets::Load<engine::AnimatorController>(
            std::string(SLOWFIRE_FIXTURES_DIR) + "/game/rigs/keyboard_rig.json");
        EXPECT_NE(anim.controller, nullptr);
        // Both sources sit on the same object, so the references returned here are what keeps the
        // main one and the shooting one apart when the rig is wired below.
        auto& main = o.AddComponent<engine::AudioSource>();
        auto& shoot = o.AddComponent<engine::AudioSource>();
        main.playOnAwake = shoot.playOnAwake = false;
        camera = &Object::Create("Gun Camera").AddComponent<engine::Camera>();
        // Set before activation. It is 30 away from the aimFOV of 10 in the running test, so a
        // zoom that did nothing would fail there.
        camera->fieldOfView = 40;
        T& rig = o.AddComponent<T>();
        rig.gunCamera = camera;
        rig.mainAudioSource = main;
        rig.shootAudioSource = shoot;
        // The list holds pointers to the rig's own fields, so the assignment through label fills
        // those fields and not copies of them.
        for (engine::Ref<engine::Text>* label :
             {&rig.timescaleText, &rig.currentWeaponText, &rig.currentAmmoText, &rig.totalAmmoText})
            *label = Object::Create("Label").AddComponent<engine::Text>();
        rig.SoundClips.aimSound = aimSound;
        rig.SoundClips.shootSound = shotSound;
        // Runs after the defaults above, so a test can replace any of them, and while the object
        // is still inactive. The default argument is an empty std::function, and calling that
        // would throw.
        if (author) author(rig);
        o.SetActive(true);
        Frames(1);
        return rig;
    }

    engine::ScriptedInput& Script() { return *world.GetSystem<engine::InputSystem>()->scripted(); }
    void Hold(Key k) { Script().Next().KeyDown(k); }
    void Release(Key k) { Script().Next().KeyUp(k); }
    void Press(Key k) {
        Hold(k);
        Frames(1);
        Release(k);
    }
    void HoldFire2() { Hold(Key::LeftAlt); }  // "Fire2" on the keyboard
    void ReleaseFire2() { Release(Key::LeftAlt); }

    // Counts every play of the clip logged so far, so a test compares running totals (1, then 2)
    // and not plays per step. The space after the path keeps a clip whose path merely begins with
    // this one from matching.
    int Plays(const engine::AudioClip* clip) {
        int n = 0;
        for (auto& c : world.GetSystem<engine::AudioSystem>()->null()->CallsStartingWith("play "))
            n += c.find("clip=" + clip->path() + " ") != std::string::npos;
        return n;
    }

    engine::Camera* camera = nullptr;
    engine::AudioClip *aimSound = nullptr, *shotSound = nullptr, *reloadSound = nullptr;
};

TEST_F(KeyboardRigs, DigitKeysSetTheTimeScaleAndItsLabelTheLastTestedKeyWinning) {
    auto& rig = Make<BoltActionSniperScriptMorv>();
    struct Case {
        std::vector<Key> keys;  // pressed in one frame
        float scale;
        const char* label;
    };
    const Case cases[] = {
        {{Key::Alpha2, Key::Alpha5}, 0, "0.0"},
        {{Key::Alpha1}, 1, "1.0"},
        {{Key::Alpha3}, 0.25f, "0.25"},
        {{Key::Alpha4, Key::Alpha2}, 0.1f, "0.1"},  // 4 is tested after 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All keys go down before the one frame that reads them. The last row presses 4 before 2
        // and still expects 0.1, so the order of the rig's tests decides, not the order of the
        // presses.
        for (Key k : c.keys)
            Hold(k);
        Frames(1);
        for (Key k : c.keys)
            Release(k);
        // Lets the releases arrive, so the next row starts with fresh presses. The checks come
        // after it, so scale and label must also outlast the key. The first row leaves the scale
        // at 0, and the later rows need keys to work even then.
        Frames(1);
        EXPECT_FLOAT_EQ(Time::scale(), c.scale);
        EXPECT_EQ(rig.timescaleText->text, c.label);
    }
}

// Fire2 goes down once and stays down until the last line, so each change between aiming and not
// aiming comes from the running keys alone.
TEST_F(KeyboardRigs, RunningRefusesTheAimAndTheNextAimSoundsAgain) {
    engine::Material lens;
    const engine::Color clear{1, 1, 1, 0.1f}, dark{0, 0, 0, 1};
    auto& rig = Make<BoltActionSniperScriptMorv>([&](BoltActionSniperScriptMorv& r) {
        r.aimFOV = 10;
        r.scopeRenderMaterial = &lens;
        r.defaultColor = clear;
        r.fadeColor = dark;
    });
    auto* anim = rig.anim.get();
    HoldFire2();
    Frames(40);
    EXPECT_NEAR(camera->fieldOfView, 10, 0.01f);
    EXPECT_TRUE(anim->GetBool("Aim"));
    EXPECT_EQ(lens.color, clear);
    EXPECT_EQ(Plays(aimSound), 1) << "once per aim, however long it is held";

    Hold(Key::W);
    Hold(Key::LeftShift);
    Frames(40);
    EXPECT_TRUE(rig.isRunning);
    EXPECT_FALSE(rig.isAiming);
    EXPECT_FALSE(anim->GetBool("Aim"));
    EXPECT_NEAR(camera->fieldOfView, rig.defaultFov, 0.01f);
    EXPECT_EQ(lens.color, dark);

    // Fire2 is still held, so ending the run is enough to aim again, and that counts as a new aim
    // with a second sound.
    Release(Key::W);
    Release(Key::LeftShift);
    Frames(2);
    EXPECT_TRUE(rig.isAiming);
    EXPECT_EQ(Plays(aimSound), 2);
    ReleaseFire2();
}

// The rig is watched from outside, frame by frame: step compares the ammo and the animator state
// before and after each frame and notes the times of the shots, of the empty magazine and of the
// refill.
TEST_F(KeyboardRigs, ABoltActionFiresOnceASecondEmptiesAndReloadsByItself) {
    auto& rig = Make<BoltActionSniperScriptMorv>([](BoltActionSniperScriptMorv& r) {
        r.ammo = 5;
        r.fireRate = 1;
        r.autoReload = true;
        r.autoReloadDelay = 1;
        r.weaponName = "Sniper";
    });
    EXPECT_EQ(rig.totalAmmoText->text, "5");
    // Never released, so the trigger is held through the empty magazine and the reload as well.
    Script().Next().PointerDown(500, 500);
    std::vector<float> shots;
    float emptied = -1, refilled = -1;
    int reloadOpens = 0;
    std::string lastState = rig.anim->GetCurrentStateName(0);
    auto step = [&] {
        const int before = rig.currentAmmo;
        Frames(1);
        // Only a drop of exactly one is a shot; the refill from 0 to 5 is not.
        if (rig.currentAmmo == before - 1) shots.push_back(Time::now());
        if (rig.currentAmmo == 0 && emptied < 0) emptied = Time::now();
        // The magazine also holds 5 at the start, so a refill counts only once the magazine has
        // been seen empty.
        if (rig.currentAmmo == 5 && emptied >= 0 && refilled < 0) refilled = Time::now();
        const std::string state = rig.anim->GetCurrentStateName(0);
        // Counts entries into the state, not the frames spent in it.
        reloadOpens += state == "Reload Open" && lastState != "Reload Open";
        lastState = state;
    };
    // Five shots a second apart span about 4 seconds; the limit of 8 ends the loop if the rig
    // stops firing.
    while (Time::now() < 8 && emptied < 0)
        step();
    ASSERT_EQ(shots.size(), 5u);
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] - shots[i - 1], 1.0f, 1.5f * kFrame) << "shot " << i + 1;
    step();
    EXPECT_EQ(rig.currentWeaponText->text, "OUT OF AMMO");
    // Gives the reload half a second more than its delay of 1. If it never comes, refilled stays
    // -1 and the assertion below fails.
    while (Time::now() < emptied + 1.5f && refilled < 0) {
        EXPECT_EQ(shots.size(), 5u) << "fired with an empty magazine";
        step();
    }
    ASSERT_GT(refilled, 0) << "no automatic reload";
    EXPECT_NEAR(refilled - emptied, 1.0f, 3 * kFrame);
    for (int i = 0; i < 30; ++i)  // the routines started on later empty frames end too
        step();
    EXPECT_EQ(reloadOpens, 1);
    EXPECT_EQ(rig.currentAmmo, 5);
    EXPECT_EQ(rig.currentWeaponText->text, "Sniper");
}

TEST_F(KeyboardRigs, AGrenadeLauncherWithSeveralSightsWarnsAndEachSightPullsTheZoomInTurn) {
    // Has to exist before Make, because the warning is logged while the rig is created and run
    // there.
    gametest::LogLines log;
    std::vector<engine::SpriteRenderer*> reticles;
    auto& rig = Make<GrenadeLauncherScriptMorv>([&](GrenadeLauncherScriptMorv& r) {
        r.ironSights = true;
        r.scope1 = true;
        r.scope3 = true;
        auto& w = r.WeaponAttachmentRenderers;
        // Scope 2 is left out, so its animator flag must stay false while those of 1 and 3 turn
        // true. In reticles, index 0 is scope 1 and index 1 is scope 3.
        for (int n : {1, 3}) {
            Object& sight = Object::Create("Sight");
            auto& reticle =
                Object::Create("Reticle", &sight.transform()).AddComponent<engine::SpriteRenderer>();
            reticles.push_back(&reticle);
            (n == 1 ? w.scope1Renderer : w.scope3Renderer) =
                sight.AddComponent<engine::SkinnedMeshRenderer>();
            (n == 1 ? w.scope1SpriteRenderer : w.scope3SpriteRenderer) = reticle;
        }
    });
    EXPECT_EQ(log.Count("Only use one scope attachment, animations won't work properly if several scope "
                        "attachments are being used"),
              1);
    EXPECT_FLOAT_EQ(reticles[0]->transform().localScale().x, rig.scope1TextureSize);
    EXPECT_FALSE(reticles[0]->enabled());

    HoldFire2();
    const float before = camera->fieldOfView;
    Frames(1);
    // The share of the remaining gap closed by one pull, capped at 1 so that a high speed lands on
    // the target and not beyond it.
    const float k = std::min(1.0f, rig.fovSpeed * kFrame);
    float expected = before;
    // Each pull starts where the one before ended, so the order matters. With a share of 0.25, a
    // start of 40 and targets 20, 10 and 10, the view would go 35, 28.75, 24.06 within one frame.
    for (float target : {rig.ironSightsAimFOV, rig.scope1AimFOV, rig.scope3AimFOV})
        expected += (target - expected) * k;
    EXPECT_NEAR(camera->fieldOfView, expected, 1e-4f);
    auto* anim = rig.anim.get();
    EXPECT_TRUE(anim->GetBool("Aim"));
    EXPECT_TRUE(anim->GetBool("Aim Scope 1"));
    EXPECT_FALSE(anim->GetBool("Aim Scope 2"));
    EXPECT_TRUE(anim->GetBool("Aim Scope 3"));
    EXPECT_TRUE(reticles[0]->enabled() && reticles[1]->enabled());
    ReleaseFire2();
    Frames(1);
    EXPECT_FALSE(anim->GetBool("Aim Scope 1") || anim->GetBool("Aim Scope 3") || anim->GetBool("Aim"));
    EXPECT_FALSE(reticles[0]->enabled() || reticles[1]->enabled());
}

TEST_F(KeyboardRigs, ARocketLauncherHidesItsLoadedRocketUntilTheReloadBringsANewOne) {
    engine::SkinnedMeshRenderer* rocket = nullptr;
    auto& rig = Make<RocketLauncherScriptMorv>([&](RocketLauncherScriptMorv& r) {
        // The two delays differ so that the test can catch the moment when the ammo is back but
        // the rocket is still hidden.
        r.autoReloadDelay = 0.5f;
        r.showProjectileDelay = 1.0f;
        r.SoundClips.reloadSound = reloadSound;
        rocket = &Object::Create("Rocket").AddComponent<engine::SkinnedMeshRenderer>();
        r.projectileRenderer = *rocket;
    });
    EXPECT_EQ(rig.currentAmmo, 1);
    Script().Next().PointerDown(500, 500);
    Frames(1);
    Script().Next().PointerUp();
    EXPECT_EQ(rig.currentAmmo, 0);
    EXPECT_EQ(Plays(shotSound), 1);
    Frames(1);
    const float fired = Time::now();
    EXPECT_TRUE(rig.outOfAmmo);
    EXPECT_FALSE(rocket->enabled());
    // Stops between half a frame and one and a half frames short of the reload delay, where the
    // sound must not have played yet. The three frames that follow carry the time past the delay.
    while (Time::now() < fired + 0.5f - 1.5f * kFrame)
        Frames(1);
    EXPECT_EQ(Plays(reloadSound), 0);
    Frames(3);
    EXPECT_EQ(rig.anim->GetCurrentStateName(0), "Reload");
    EXPECT_EQ(Plays(reloadSound), 1);
    EXPECT_EQ(rig.currentAmmo, 1);
    EXPECT_FALSE(rocket->enabled());
    while (Time::now() < fired + 1.0f + 2 * kFrame)
        Frames(1);
    EXPECT_TRUE(rocket->enabled());
}

TEST_F(KeyboardRigs, SwayNeverExceedsItsLimitHoweverFastThePointerMoves) {
    auto& rig = Make<RocketLauncherScriptMorv>([](RocketLauncherScriptMorv& r) {
        r.weaponSway = true;
        r.swayAmount = 0.02f;
        r.maxSwayAmount = 0.06f;
        r.swaySmoothValue = 30;
    });
    const engine::vec3 rest = rig.initialSwayPosition;
    float reached = 0;
    const float moves[][2] = {{50000, -40000}, {-90000, 80000}, {3, 2}, {90000, 0}, {0, -90000}};
    float x = 500, y = 500;
    for (const auto& m : moves)
        for (int i = 0; i < 20; ++i) {
            // The move is added on every frame, so the pointer keeps its speed for all 20 frames;
            // a jump to a fixed point would move it only once.
            x += m[0];
            y += m[1];
            Script().Next().PointerMove(x, y);
            Frames(1);
            const engine::vec3 off = rig.transform().localPosition() - rest;
            ASSERT_LE(std::abs(off.x), rig.maxSwayAmount + 1e-6f) << "frame " << i;
            ASSERT_LE(std::abs(off.y), rig.maxSwayAmount + 1e-6f) << "frame " << i;
            reached = std::max(reached, std::abs(off.x));
        }
    // Without this a rig that never swayed would pass. The limit is 0.06, so the offset has to
    // come close to it.
    EXPECT_GT(reached, 0.05f) << "the pointer should push the rig to its limit";
}

}  // namespace
