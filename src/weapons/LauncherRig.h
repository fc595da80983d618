#pragma once
#include "weapons/KeyboardRig.h"

/// The launchers' common rig: a single-round magazine refilled only by the automatic reload, a
/// shot on each press that creates a projectile which moves itself, and the launchers' records.
/// Each launcher brings its own aim.
class LauncherRig : public KeyboardRig {
  public:
    struct prefabs {
        const engine::Template* projectilePrefab = nullptr;
        const engine::Template* grenadePrefab = nullptr;
        static void Describe(engine::Fields<prefabs>& f);
    };
    struct spawnpoints {
        engine::Ref<engine::Transform> bulletSpawnPoint;
        engine::Ref<engine::Transform> grenadeSpawnPoint;
        static void Describe(engine::Fields<spawnpoints>& f);
    };
    struct soundClips {
        engine::AudioClip* shootSound = nullptr;
        engine::AudioClip* takeOutSound = nullptr;
        engine::AudioClip* holsterSound = nullptr;
        engine::AudioClip* reloadSound = nullptr;
        engine::AudioClip* aimSound = nullptr;
        static void Describe(engine::Fields<soundClips>& f);
    };

    prefabs Prefabs;
    spawnpoints Spawnpoints;
    soundClips SoundClips;

    LauncherRig() { ammo = 1; }
    void OnStart() override;
    /// Put away while its reload waited (deactivation ends routines), a launcher taken up again
    /// out of ammo starts over as if it had just run empty; otherwise it would stay empty for good.
    void OnEnable() override;
    void OnUpdate() override;

    /// The records and outputs at the end of every launcher's field list.
    template <class T>
    static void DescribeTail(engine::Fields<T>& f) {
        f.Field("lightDuration", &KeyboardRig::lightDuration);
        DescribeOutputs(f);
    }

  protected:
    /// The states, bools and trigger both launchers use; each adds its aim bools.
    static AnimationNeeds LauncherNeeds();
    /// The launcher's aim step: zoom, bools and sight pieces.
    virtual void Aim() = 0;
    /// The magazine has just run empty (after the reload has been started).
    virtual void OnEmptied() {}

  private:
    void Magazine();
    void RunEmpty();
    void Fire();
    void AnimationCheck();
    engine::Routine AutoReload();
    engine::RoutineId reload_ = 0;
};
