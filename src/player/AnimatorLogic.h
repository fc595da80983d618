/*
 * Ties the rig's animators to the battle state that the shooting code works with. PlayerController
 * reaches it through Current: it compares its registered hits with requiredEnemiesCount and calls
 * DeactivateBattleZone once they suffice. It also hands over the gun's animator after the weapon
 * model has been created.
 */
#pragma once
#include "engine/animation/Animator.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

/// The run track's event receiver on the player rig: head and body motion, battle zones, doors,
/// timed objects, reload requests and level completion. Int switches mean on for 1 only.
class AnimatorLogic final : public engine::Component {
  public:
    static engine::Ref<AnimatorLogic> Current;

    bool cameraShake = false;
    float shakeSpeed = 0;
    bool headCorner = false;
    bool cornerMirror = false;
    engine::Ref<engine::Animator> movementAnimator;
    engine::Ref<engine::Animator> bodyAnimator;
    engine::Ref<engine::Animator> handsPassiveAnimator;
    // Filled by PlayerController::ActivateGun from the new weapon copy: the Animator on its root
    // if there is one, otherwise one from its children.
    engine::Ref<engine::Animator> gunAnimator;
    bool activateBattle = false;
    int enemiesKilledOnIteration = 0;
    // PlayerController tests its count with >=, so at 0 the first registered enemy already meets
    // it.
    int requiredEnemiesCount = 0;

    static void Describe(engine::Fields<AnimatorLogic>& f);
    void OnCreate() override;
    void OnStart() override;

    void HeadShakeOn(float speed);
    void HeadShakeOff();
    void HeadTurn(int mirror);
    void HeadAsNormal();
    void WallRunAnimationLeft(int act);
    void WallRunAnimationRight(int act);
    void JumpAnimation(int act);
    void SlideDownAnimation(int act);
    void FallTrigger();
    void ActivateBattleZone(int enemies);
    void DeactivateBattleZone();
    void CalculateEnemiesDefeated();
    void CalculateOnEnemyKilledCount();
    void OpenDoor(int doorId);
    void ActivateArrayTimeObject(int objID);
    void ReloadGun();
    void LevelCompleteEvent();
    void RunAnimation(bool active);

  private:
    void MoveAnimatorLogic();
    void BattleAnimatorLogic();
    void WallRunAnimation(int act, int side);
    void ReturnHandsPassiveToZero();
    engine::Routine HideLegs();
};
