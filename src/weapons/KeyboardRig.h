#pragma once
#include "engine/render/Camera.h"
#include "weapons/GunRig.h"

/// What the three rigs driven by keyboard and pointer share beyond every rig's layout: the weapon
/// camera that zooms, the modes the keys and animation states derive, the magazine, and the
/// steps they take alike (time-scale keys, labels, knife, grenade, inspect, holster, walk, run,
/// aim sound and sway). They read no game state and no sound switch.
class KeyboardRig : public GunRig {
  public:
    engine::Ref<engine::Camera> gunCamera;
    float autoReloadDelay = 0;
    bool isRunning = false;
    bool isAiming = false;
    bool isWalking = false;
    bool isInspecting = false;
    int currentAmmo = 0;
    int ammo = 0;
    bool enableMuzzleFlash = false;
    float lightDuration = 0.02f;

    KeyboardRig() { enableSparks = false; }
    /// After every frame's updates: the pointer sways the rig around its rest position, never
    /// further than maxSwayAmount on either axis.
    void OnLateUpdate() override;

  protected:
    /// At creation: the own state machine, a full magazine.
    void CreateRig();
    /// Before the first frame: labels, rest position for sway, the shot clip.
    void StartRig(engine::AudioClip* shootSound);
    /// "Fire2" held while neither reloading, running nor inspecting.
    bool AimHeld() const;
    /// One step of the weapon camera's field of view toward target.
    void ZoomToward(float target);
    /// Aiming: plays the aim sound once per aim. Not aiming: re-arms it.
    void AimSound(bool aiming, engine::AudioClip* aimSound);
    /// The digit keys 1 to 5 set the global time scale and its label; the last one pressed wins.
    void TimeScaleKeys();
    void ShowAmmo();
    /// Q and F knife attacks, G the grenade throw; refused while inspecting.
    void KnifeAndGrenade(const engine::Template* grenade, engine::Ref<engine::Transform> at);
    /// T inspects; E toggles the holster with its sounds; then the "Holster" bool follows.
    void InspectAndHolster(engine::AudioClip* holsterSound, engine::AudioClip* takeOutSound);
    /// "Walk" while a move key is held (and, when `shootingStopsWalk`, not shooting), not running;
    /// running while W and left Shift are held.
    void WalkAndRun(bool shooting);
};
