/*
 * Adds the shotgun's own records and state to the shared rig and the sight groups. Unlike the
 * magazine rigs' record, its spawn points hold a list of bullet points, a casing delay and limits
 * for random spread.
 */
#pragma once
#include <vector>

#include "weapons/GameRig.h"
#include "weapons/RigSights.h"

/// The rig of a pump-action shotgun model: several visual pellets per shot, a delayed casing.
class PumpShotgunScriptMorv final : public GameRig, public RigSights {
  public:
    struct spawnpoints {
        float casingDelayTimer = 0;
        engine::Ref<engine::Transform> casingSpawnPoint;
        // The points that firing walks through, one pellet each.
        std::vector<engine::Ref<engine::Transform>> bulletSpawnPoint;
        bool useRandomBulletSpawnRotation = false;
        // Both limits apply to the x and the y angle alike, and are used only when
        // useRandomBulletSpawnRotation is on.
        float bulletSpawnPointMinRotation = -5;
        float bulletSpawnPointMaxRotation = 5;
        engine::Ref<engine::Transform> grenadeSpawnPoint;
        static void Describe(engine::Fields<spawnpoints>& f);
    };
    struct soundClips {
        engine::AudioClip* shootSound = nullptr;
        engine::AudioClip* takeOutSound = nullptr;
        engine::AudioClip* holsterSound = nullptr;
        engine::AudioClip* aimSound = nullptr;
        static void Describe(engine::Fields<soundClips>& f);
    };

    std::vector<engine::Ref<engine::Transform>> bulletSpawnPositions;
    float lastFired = 0;
    float fireRate = 0;
    bool isShooting = false;
    bool isRunning = false;
    bool isAiming = false;
    bool isWalking = false;
    bool isInspecting = false;
    // Not a content field: OnCreate sets it and each shot takes one away.
    int currentAmmo = 0;
    bool enableMuzzleFlash = false;
    float lightDuration = 0.02f;
    spawnpoints Spawnpoints;
    soundClips SoundClips;

    PumpShotgunScriptMorv() {
        // Both are inherited fields, which a default initializer in this class can't change, so
        // the constructor body assigns them.
        timer = 1;
        enableSparks = false;
    }
    static void Describe(engine::Fields<PumpShotgunScriptMorv>& f);
    AnimationNeeds Needs() const override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    void Reload();
    void AnimationCheck();
};
