/*
 * Declares the sniper rifle's settings, its three groups of content references and the private
 * steps that OnUpdate runs in a fixed order. The groups are nested types with their own Describe,
 * so each is loaded as one nested field of the rifle.
 */
#pragma once
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "weapons/KeyboardRig.h"

/// A bolt-action sniper rifle driven by keyboard and pointer: scope zoom with a lens that clears
/// while aiming, a fire gate, a magazine with an optional automatic reload.
class BoltActionSniperScriptMorv final : public KeyboardRig {
  public:
    // The reference may be empty; OnCreate then leaves the silencer model alone.
    struct weaponAttachmentRenderers {
        engine::Ref<engine::SkinnedMeshRenderer> silencerRenderer;
        static void Describe(engine::Fields<weaponAttachmentRenderers>& f);
    };
    struct spawnpoints {
        // Delay handed to the casing routine at each shot.
        float casingDelayTimer = 0;
        engine::Ref<engine::Transform> casingSpawnPoint;
        engine::Ref<engine::Transform> bulletSpawnPoint;
        engine::Ref<engine::Transform> grenadeSpawnPoint;
        static void Describe(engine::Fields<spawnpoints>& f);
    };
    struct soundClips {
        engine::AudioClip* shootSound = nullptr;
        // Replaces shootSound for a shot fired while silencer is set.
        engine::AudioClip* silencerShootSound = nullptr;
        engine::AudioClip* takeOutSound = nullptr;
        engine::AudioClip* holsterSound = nullptr;
        engine::AudioClip* aimSound = nullptr;
        static void Describe(engine::Fields<soundClips>& f);
    };

    // Zoom target while aiming; defaultFov is the target otherwise.
    float aimFOV = 0;
    std::string storedWeaponName;
    bool silencer = false;
    weaponAttachmentRenderers WeaponAttachmentRenderers;
    // The fire gate's memory between shots, passed to it together with fireRate.
    float lastFired = 0;
    float fireRate = 0;
    bool autoReload = false;
    // Refreshed from the animator every frame, so setting it by hand does not last.
    bool isShooting = false;
    float bulletForce = 400;
    // May be null, in which case aiming leaves the lens colour out.
    engine::Material* scopeRenderMaterial = nullptr;
    engine::Color fadeColor{0, 0, 0, 0};
    engine::Color defaultColor{0, 0, 0, 0};
    prefabs Prefabs;
    spawnpoints Spawnpoints;
    soundClips SoundClips;

    static void Describe(engine::Fields<BoltActionSniperScriptMorv>& f);
    AnimationNeeds Needs() const override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    void Aim();
    void Magazine();
    void Fire();
    void Reload();
    void AnimationCheck();
    engine::Routine AutoReload();
};
