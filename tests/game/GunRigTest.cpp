// The rifle's rig on the shipped model turns the player's shot and reload flags into its look and
// sound: a fire gate for the sound, state and flash; a bullet and a casing on every flag.
#include "CombatWorld.h"
#include "engine/render/ParticleEmitter.h"
#include "save/PreferencesManager.h"
#include "weapons/AutomaticGunScriptMorv.h"

namespace {

using combat::CombatWorld;

class GunRigs : public CombatWorld {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartArena("data/weapons/rifle.json"));
        rig = player().object().GetComponentInChildren<AutomaticGunScriptMorv>();
        ASSERT_NE(rig, nullptr);
        // Frames of 0.01 s of game time, so flags fall on exact steps.
        engine::Time::SetScale(0.6f);
        // Particles that only Emit makes and that outlive the test, so counts are emissions.
        for (engine::ParticleEmitter* p : {rig->muzzleParticles.get(), rig->sparkParticles.get()}) {
            ASSERT_NE(p, nullptr);
            p->bursts.clear();
            p->rateOverTime = 0;
            p->startLifetime = 100;
            p->lifetimeJitter = 0;
            p->maxParticles = 100000;
        }
        Frames(2);
    }

    struct Shot {
        int bullets, casings, shotSounds, muzzle, sparks;
        bool muzzleStarted;
    };
    /// Raises the player's shot flag and runs one frame.
    Shot Flag() {
        engine::ParticleEmitter& m = *rig->muzzleParticles;
        engine::ParticleEmitter& s = *rig->sparkParticles;
        m.Stop();
        const Shot before{CountNamed("VisualBullet"), CountNamed("Casing"), Plays("sounds/rifle_shot.json"),
                          m.particleCount(),          s.particleCount(),    false};
        player().shoot = true;
        Frames(1);
        EXPECT_FALSE(player().shoot) << "the rig did not take the flag";
        return {CountNamed("VisualBullet") - before.bullets,
                CountNamed("Casing") - before.casings,
                Plays("sounds/rifle_shot.json") - before.shotSounds,
                m.particleCount() - before.muzzle,
                s.particleCount() - before.sparks,
                m.isPlaying()};
    }
    /// Raises the reload flag and returns the game seconds until the reload sound starts (-1: it
    /// did not within `limit`).
    float ReloadDelay(float limit = 1) {
        const int before = Plays("sounds/reload.json");
        player().onReload = true;
        const float start = engine::Time::now();
        while (engine::Time::now() < start + limit) {
            Frames(1);
            if (Plays("sounds/reload.json") > before) return engine::Time::now() - start;
        }
        return -1;
    }
    void Lower() {
        player().onReload = false;
        Frames(1);
    }

    AutomaticGunScriptMorv* rig = nullptr;
};

TEST_F(GunRigs, TheGateLimitsTheLookAndSoundButEveryFlagThrowsABulletAndACasing) {
    struct Case {
        float fireRate;
        const char* gated;  // per flag, one every 0.04 s
    };
    for (const Case c : {Case{10, "1001001001"}, Case{30, "1111111111"}, Case{0, "0000000000"}}) {
        SCOPED_TRACE(testing::Message() << "fireRate " << c.fireRate);
        rig->fireRate = c.fireRate;
        rig->randomMuzzleflash = false;
        rig->lastFired = 0;
        Frames(20);  // the last gated shot well behind
        for (int k = 0; k < 10; ++k) {
            const Shot s = Flag();
            const int gated = c.gated[k] == '1';
            EXPECT_EQ(s.shotSounds, gated) << "flag " << k + 1;
            EXPECT_EQ(s.muzzle, gated) << "flag " << k + 1;
            EXPECT_EQ(s.bullets, 1) << "flag " << k + 1;
            EXPECT_EQ(s.casings, 1) << "flag " << k + 1;
            EXPECT_TRUE(s.muzzleStarted);
            Frames(3);
        }
    }
    EXPECT_EQ(rig->anim->GetCurrentStateName(0), "Idle");
    rig->fireRate = 10;
    Frames(20);
    Flag();
    EXPECT_EQ(rig->anim->GetCurrentStateName(0), "Fire");
}

TEST_F(GunRigs, AReloadStartsTwoTenthsAfterTheFlagRisesOncePerRaisedFlag) {
    EXPECT_NEAR(ReloadDelay(), 0.2f, 0.011f);
    EXPECT_EQ(rig->anim->GetCurrentStateName(0), "Reload Out Of Ammo");
    EXPECT_EQ(ReloadDelay(0.5f), -1) << "a second reload while the flag stayed up";
    Lower();
    EXPECT_NEAR(ReloadDelay(), 0.2f, 0.011f) << "the delay is whole again after the flag fell";
    Lower();
    // Up for 0.1 s and down again: no reload, and the next one waits only what was left.
    player().onReload = true;
    GameSeconds(0.1f);
    Lower();
    EXPECT_EQ(Plays("sounds/reload.json"), 2);
    EXPECT_NEAR(ReloadDelay(), 0.1f, 0.021f);
}

struct Flash {
    const char* name;
    bool random;
    int minRandom, maxRandom;
    bool silencer, enableMuzzleflash;
    bool muzzleStarted;
    int muzzle;
    bool sparks;
};

void PrintTo(const Flash& f, std::ostream* os) {
    *os << f.name;
}

class GunRigFlash : public GunRigs, public ::testing::WithParamInterface<Flash> {};

TEST_P(GunRigFlash, AGatedShotFlashesAsConfigured) {
    const Flash& c = GetParam();
    rig->randomMuzzleflash = c.random;
    rig->minRandomValue = c.minRandom;
    rig->maxRandomValue = c.maxRandom;
    rig->silencer = c.silencer;
    rig->enableMuzzleflash = c.enableMuzzleflash;
    const Shot s = Flag();
    EXPECT_EQ(s.shotSounds, 1);  // the silencer does not silence the shot
    EXPECT_EQ(s.muzzleStarted, c.muzzleStarted);
    EXPECT_EQ(s.muzzle, c.muzzle);
    if (c.sparks) {
        EXPECT_GE(s.sparks, rig->minSparkEmission);
        EXPECT_LT(s.sparks, rig->maxSparkEmission);
    } else {
        EXPECT_EQ(s.sparks, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rifle, GunRigFlash,
                         ::testing::Values(Flash{"plain", false, 1, 5, false, true, true, 1, false},
                                           Flash{"silencer", false, 1, 5, true, true, false, 0, false},
                                           Flash{"noMuzzleflash", false, 1, 5, false, false, true, 0, false},
                                           Flash{"drawOfOne", true, 1, 2, false, true, true, 1, true},
                                           // Sparks are not the muzzle's: the silencer keeps them.
                                           Flash{"drawOfOneSilenced", true, 1, 2, true, true, false, 0, true},
                                           Flash{"drawNeverOne", true, 2, 5, false, true, true, 0, false}),
                         [](const ::testing::TestParamInfo<Flash>& i) { return std::string(i.param.name); });

TEST_F(GunRigs, RandomFlashShowsOnlyOnADrawOfOne) {
    rig->randomMuzzleflash = true;  // 1 to 4: one shot in four on average
    int flashed = 0, dark = 0;
    for (int k = 0; k < 40; ++k) {
        const Shot s = Flag();
        const bool one = rig->randomMuzzleflashValue == 1;
        EXPECT_GE(rig->randomMuzzleflashValue, 1);
        EXPECT_LT(rig->randomMuzzleflashValue, 5);
        EXPECT_EQ(s.muzzle, one ? 1 : 0) << "shot " << k;
        EXPECT_EQ(s.sparks > 0, one) << "shot " << k;
        EXPECT_EQ(s.shotSounds, 1);
        (one ? flashed : dark) += 1;
        Frames(10);  // 0.11 s: every flag passes the gate
    }
    EXPECT_GT(flashed, 0);
    EXPECT_GT(dark, flashed);
}

TEST_F(GunRigs, WithTheSoundSwitchOffOnlyTheSoundsGo) {
    PreferencesManager::instance->sound.current = false;
    rig->randomMuzzleflash = false;
    const Shot s = Flag();
    EXPECT_EQ(s.shotSounds, 0);
    EXPECT_EQ(s.bullets, 1);
    EXPECT_EQ(s.casings, 1);
    EXPECT_EQ(s.muzzle, 1);
    EXPECT_EQ(rig->anim->GetCurrentStateName(0), "Fire");
    EXPECT_EQ(ReloadDelay(), -1);
    EXPECT_EQ(rig->anim->GetCurrentStateName(0), "Reload Out Of Ammo");
    // The reload state's own sound is the model's, which the switch does not reach.
    EXPECT_EQ(Plays("sounds/click.json"), 1);
}

}  // namespace

namespace {

// The pistol and the pump shotgun on their shipped models: no fire gate, and the shotgun's several
// pellets with a late casing.
struct Family {
    const char* name;
    const char* weapon;
    const char* shotSound;
    int pelletsPerShot;
    float casingDelay;  // game seconds after the shot
};

void PrintTo(const Family& f, std::ostream* os) {
    *os << f.name;
}

class GunRigFamily : public combat::CombatWorld, public ::testing::WithParamInterface<Family> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartArena(GetParam().weapon));
        engine::Time::SetScale(0.6f);  // frames of 0.01 s of game time
        Frames(2);
    }
};

TEST_P(GunRigFamily, EveryFlagFiresWithItsPelletsAndItsCasing) {
    const Family& c = GetParam();
    for (int k = 0; k < 4; ++k) {  // one every 0.04 s: faster than any gate would pass
        SCOPED_TRACE(testing::Message() << "flag " << k + 1);
        const int bullets = CountNamed("VisualBullet"), casings = CountNamed("Casing"),
                  sounds = Plays(c.shotSound);
        player().shoot = true;
        Frames(1);
        EXPECT_FALSE(player().shoot);
        EXPECT_EQ(CountNamed("VisualBullet") - bullets, c.pelletsPerShot);
        EXPECT_EQ(Plays(c.shotSound) - sounds, 1);
        EXPECT_EQ(CountNamed("Casing") - casings, c.casingDelay > 0 ? 0 : 1);
        Frames(3);
    }
    if (c.casingDelay > 0) {
        const int casings = CountNamed("Casing");
        GameSeconds(c.casingDelay + 0.02f);
        EXPECT_EQ(CountNamed("Casing") - casings, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, GunRigFamily,
                         ::testing::Values(Family{"pistol", "data/weapons/pistol.json",
                                                  "sounds/pistol_shot.json", 1, 0},
                                           Family{"pumpShotgun", "data/weapons/shotgun.json",
                                                  "sounds/shotgun_shot.json", 6, 0.35f}),
                         [](const ::testing::TestParamInfo<Family>& i) { return std::string(i.param.name); });

}  // namespace
