#pragma once
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

class WeaponData;
class EnemyBasic;

/// The player rig: weapon model, hands follow, trackpad-style aim, battle mode with slow motion,
/// bursts, the shot's ray, bullet objects, registration against the zone's quota, kills.
class PlayerController final : public engine::Component {
  public:
    /// An enemy registered in the current zone with the ray hit that registered it.
    struct EnemyHitClass {
        engine::Ref<EnemyBasic> enemy;
        engine::RaycastHit hit;
    };

  private:
    engine::Ref<engine::Camera> cam;

  public:
    WeaponData* weapon = nullptr;

  private:
    // Time left before another burst may start; set to the weapon's shootTimer by each shot and to
    // 0 whenever battle is switched on or off.
    float timer = 0;

  public:
    engine::Ref<engine::Transform> defaultOffsetPos;
    engine::Ref<engine::Transform> aimController;
    engine::Ref<engine::Transform> rotator;
    engine::Ref<engine::Transform> hands;
    engine::Ref<engine::Transform> gunPlacer;
    engine::Ref<engine::Transform> gunAimRotationTap;
    engine::vec2 minXY{0};
    engine::vec2 maxXY{0};
    float multiplyerOffset = 0;
    bool inBattle = false;
    bool shoot = false;
    bool onReload = false;
    float rotSmooth = 0;
    bool handsOff = false;
    engine::Ref<engine::LineRenderer> aimLine;
    engine::Ref<engine::Transform> spawnBulletPos;
    float aimFOV = 60;
    float defaultFOV = 80;
    engine::Ref<engine::Object> lastEnemy;
    // Holds an enemy at most once, since its size is what gets compared with the quota.
    std::vector<EnemyHitClass> enemyHit;
    // Lists bullets but does not decide how long they live: BulletDistance destroys them itself.
    std::vector<engine::Ref<engine::Object>> bulletsDelete;

  private:
    engine::vec3 lastInputPosition{0};
    int killCount = 0;
    // True from just before a burst starts until its last wait is over, so bursts never overlap.
    bool inShootAction = false;

  public:
    engine::AudioMixer* audioMixer = nullptr;

  private:
    // True until the first touch is released; until then dragging leaves the aim alone.
    bool firstTap = true;

  public:
    bool inLittlePause = false;

  private:
    bool returnToNormalTime = false;
    engine::vec3 startIconPosition{0};
    engine::vec3 startTapPosition{0};
    engine::vec3 currentTapPosition{0};
    engine::vec3 compensatePosition{0};
    // Aim point in screen pixels, kept within the screen while dragging. It is the corner (0, 0)
    // until SetCenter or a drag sets it.
    engine::vec3 ultimatePositionTap{0};

  public:
    static void Describe(engine::Fields<PlayerController>& f);
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    void SetCenter();
    void BattleController(bool battle);
    void ShootMatrixLikeLogic(EnemyBasic& e, const engine::RaycastHit& h);
    void DieEnemyLogic(EnemyBasic& enemy, const engine::RaycastHit& hit);
    void ReloadGun();
    void SetAudioPitch();
    /// One frame of the view's zoom: eases the camera's field of view toward aimFOV in battle and
    /// defaultFOV out of it, 200 degrees a second of scaled time, landing on the target exactly.
    void SetFOV(bool battle);

    // Read-only views for tests and the autoplay bot.
    engine::vec3 aimPosition() const { return ultimatePositionTap; }
    float fireTimer() const { return timer; }
    bool bursting() const { return inShootAction; }
    bool awaitingFirstTap() const { return firstTap; }

  private:
    /// Keeps the held weapon the same size on screen whatever the zoom: the hands' anchor moves
    /// away along the view by as much as the view magnifies.
    void HoldViewModelSize();
    void ActivateGun();
    void ShootLogic();
    void RotatorTapController();
    engine::Routine ShootingTimerLogic();
    void BulletLogic();
    void SpawnBulletObject(engine::vec3 target);
    void LittlePauseBeforeKillLastGuy();
    engine::Routine ReturnToNormalTime();
};
