/*
 * Turns named events of the player's run into animator parameters, battle zones and calls on the
 * level. The movement methods set the animators directly or store their state in fields that
 * MoveAnimatorLogic pushes. ActivateBattleZone sets the enemy quota and puts the PlayerController
 * on the same object into battle; that controller calls DeactivateBattleZone through Current once
 * enough enemies are hit, which moves GameCore on to the next iteration. Animators and singletons
 * are checked before use, so a missing one only skips its part.
 */
#include "player/AnimatorLogic.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/EnemyIterationCounter.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "player/PlayerController.h"
#include "ui/UIController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(AnimatorLogic);

// PlayerController reaches the zone state through this; an instance created later replaces the
// earlier one.
Ref<AnimatorLogic> AnimatorLogic::Current;

void AnimatorLogic::Describe(Fields<AnimatorLogic>& f) {
    f.Field("cameraShake", &AnimatorLogic::cameraShake);
    f.Field("shakeSpeed", &AnimatorLogic::shakeSpeed);
    f.Field("headCorner", &AnimatorLogic::headCorner);
    f.Field("cornerMirror", &AnimatorLogic::cornerMirror);
    f.Field("movementAnimator", &AnimatorLogic::movementAnimator);
    f.Field("bodyAnimator", &AnimatorLogic::bodyAnimator);
    f.Field("handsPassiveAnimator", &AnimatorLogic::handsPassiveAnimator);
    f.Field("gunAnimator", &AnimatorLogic::gunAnimator);
    f.Field("activateBattle", &AnimatorLogic::activateBattle);
    f.Field("enemiesKilledOnIteration", &AnimatorLogic::enemiesKilledOnIteration);
    f.Action("HeadShakeOn", &AnimatorLogic::HeadShakeOn);
    f.Action("HeadShakeOff", &AnimatorLogic::HeadShakeOff);
    f.Action("HeadTurn", &AnimatorLogic::HeadTurn);
    f.Action("HeadAsNormal", &AnimatorLogic::HeadAsNormal);
    f.Action("WallRunAnimationLeft", &AnimatorLogic::WallRunAnimationLeft);
    f.Action("WallRunAnimationRight", &AnimatorLogic::WallRunAnimationRight);
    f.Action("JumpAnimation", &AnimatorLogic::JumpAnimation);
    f.Action("SlideDownAnimation", &AnimatorLogic::SlideDownAnimation);
    f.Action("FallTrigger", &AnimatorLogic::FallTrigger);
    f.Action("ActivateBattleZone", &AnimatorLogic::ActivateBattleZone);
    f.Action("DeactivateBattleZone", &AnimatorLogic::DeactivateBattleZone);
    f.Action("CalculateEnemiesDefeated", &AnimatorLogic::CalculateEnemiesDefeated);
    f.Action("CalculateOnEnemyKilledCount", &AnimatorLogic::CalculateOnEnemyKilledCount);
    f.Action("OpenDoor", &AnimatorLogic::OpenDoor);
    f.Action("ActivateArrayTimeObject", &AnimatorLogic::ActivateArrayTimeObject);
    f.Action("ReloadGun", &AnimatorLogic::ReloadGun);
    f.Action("LevelCompleteEvent", &AnimatorLogic::LevelCompleteEvent);
}

void AnimatorLogic::OnCreate() {
    Current = this;
}

// The body stays hidden until a jump or a slide shows it.
void AnimatorLogic::OnStart() {
    if (bodyAnimator) bodyAnimator->object().SetActive(false);
}

// Pushes the four head fields as a set, so callers change the fields first.
void AnimatorLogic::MoveAnimatorLogic() {
    if (!movementAnimator) return;
    movementAnimator->SetFloat("shakeSpeed", shakeSpeed);
    movementAnimator->SetBool("headShake", cameraShake);
    movementAnimator->SetBool("headCorner", headCorner);
    movementAnimator->SetBool("cornerMirror", cornerMirror);
}

void AnimatorLogic::RunAnimation(bool active) {
    if (handsPassiveAnimator) handsPassiveAnimator->SetBool("run", active);
}

void AnimatorLogic::HeadShakeOn(float speed) {
    shakeSpeed = speed;
    RunAnimation(true);
    MoveAnimatorLogic();
}

void AnimatorLogic::HeadShakeOff() {
    RunAnimation(false);
    MoveAnimatorLogic();
}

void AnimatorLogic::HeadTurn(int mirror) {
    headCorner = true;
    cornerMirror = mirror != 0;
    MoveAnimatorLogic();
}

// Also ends a wall run, because act 0 switches it off on both animators.
void AnimatorLogic::HeadAsNormal() {
    headCorner = false;
    WallRunAnimation(0, 0);
    MoveAnimatorLogic();
}

void AnimatorLogic::WallRunAnimationLeft(int act) {
    WallRunAnimation(act, 0);
}
void AnimatorLogic::WallRunAnimationRight(int act) {
    WallRunAnimation(act, 1);
}

// Only act 1 switches the wall run on; side is 0 for left and 1 for right.
void AnimatorLogic::WallRunAnimation(int act, int side) {
    const bool on = act == 1;
    if (handsPassiveAnimator) {
        handsPassiveAnimator->SetBool("wallRun", on);
        handsPassiveAnimator->SetInt("wallRunID", side);
    }
    if (movementAnimator) {
        movementAnimator->SetBool("wallRun", on);
        movementAnimator->SetInt("wallRunID", side);
    }
    if (gunAnimator) gunAnimator->SetBool("Run", false);
}

// Act 1 shows the body and fires the jump; any other value is the landing, which sends the fall
// trigger to the movement animator.
void AnimatorLogic::JumpAnimation(int act) {
    const bool on = act == 1;
    if (bodyAnimator) bodyAnimator->object().SetActive(on);
    if (bodyAnimator) bodyAnimator->SetBool("jump", on);
    if (handsPassiveAnimator) handsPassiveAnimator->SetBool("jump", on);
    if (on) {
        if (bodyAnimator) bodyAnimator->SetTrigger("jumpTrigger");
    } else {
        FallTrigger();
        StartRoutine(HideLegs());
    }
}

void AnimatorLogic::SlideDownAnimation(int act) {
    // Shown for the end call too, so the body stays visible for the second that HideLegs waits.
    if (bodyAnimator) bodyAnimator->object().SetActive(true);
    const bool on = act == 1;
    if (handsPassiveAnimator) handsPassiveAnimator->SetBool("slide", on);
    if (bodyAnimator) bodyAnimator->SetBool("slide", on);
    if (movementAnimator) movementAnimator->SetBool("slide", on);
    if (gunAnimator) gunAnimator->SetBool("Run", false);
    if (on) {
        if (bodyAnimator) bodyAnimator->SetTrigger("slideTrigger");
    } else {
        StartRoutine(HideLegs());
    }
}

Routine AnimatorLogic::HideLegs() {
    co_await Seconds(1);
    if (bodyAnimator) bodyAnimator->object().SetActive(false);
}

void AnimatorLogic::FallTrigger() {
    if (movementAnimator) movementAnimator->SetTrigger("fall");
}

// Clears the run, jump, slide and wall-run states so that none carries on into the battle
// ActivateBattleZone opens.
void AnimatorLogic::ReturnHandsPassiveToZero() {
    if (handsPassiveAnimator) {
        handsPassiveAnimator->SetBool("jump", false);
        handsPassiveAnimator->SetBool("slide", false);
        handsPassiveAnimator->SetBool("wallRun", false);
        handsPassiveAnimator->SetBool("run", false);
    }
    if (gunAnimator) gunAnimator->SetBool("Run", false);
}

// Hands over activateBattle as it stands, so both zone methods set it before calling this.
void AnimatorLogic::BattleAnimatorLogic() {
    if (auto* pc = GetComponent<PlayerController>()) pc->BattleController(activateBattle);
}

void AnimatorLogic::ActivateBattleZone(int enemies) {
    if (GameController::instance && GameCore::instance)
        GameController::instance->ActivateCurrentEnemyIteration(GameCore::instance->currentIteration);
    activateBattle = true;
    enemiesKilledOnIteration = 0;
    requiredEnemiesCount = enemies;
    ReturnHandsPassiveToZero();
    // A bullet may land after the ray has already closed the last zone and register its enemy
    // again; such a leftover would count towards the new quota.
    if (auto* pc = GetComponent<PlayerController>()) pc->enemyHit.clear();
    BattleAnimatorLogic();
    if (UIController::instance && UIController::instance->aim) UIController::instance->aim->SetEnabled(true);
}

void AnimatorLogic::DeactivateBattleZone() {
    // The quota can be met again after the zone has closed: with a quota of 1, the ray registers
    // the enemy and closes the zone, then the bullet can register it once more. Without this
    // return currentIteration would rise by 2 and skip a set of enemies.
    if (!activateBattle) return;
    if (UIController::instance && UIController::instance->aim) UIController::instance->aim->SetEnabled(false);
    activateBattle = false;
    BattleAnimatorLogic();
    if (GameCore::instance) GameCore::instance->currentIteration += 1;
}

// Fails the run when the quota is missed: a count of 2 out of 3 calls PlayerFailed and stops this
// object's Animator, 3 out of 3 returns at once.
void AnimatorLogic::CalculateEnemiesDefeated() {
    if (enemiesKilledOnIteration >= requiredEnemiesCount) return;
    if (GameCore::instance) GameCore::instance->PlayerFailed();
    if (auto* run = GetComponent<Animator>()) run->speed = 0;
}

void AnimatorLogic::CalculateOnEnemyKilledCount() {}

void AnimatorLogic::OpenDoor(int doorId) {
    if (!GameController::instance) return;
    GameController& gc = *GameController::instance;
    // An index outside the list or an empty entry leaves the doors alone.
    if (gc.enemyID >= 0 && gc.enemyID < static_cast<int>(gc.enemies.size()) &&
        gc.enemies[static_cast<size_t>(gc.enemyID)])
        gc.enemies[static_cast<size_t>(gc.enemyID)]->OpenDoor(doorId);
}

void AnimatorLogic::ActivateArrayTimeObject(int objID) {
    if (!GameController::instance) return;
    GameController& gc = *GameController::instance;
    if (gc.enemyID >= 0 && gc.enemyID < static_cast<int>(gc.enemies.size()) &&
        gc.enemies[static_cast<size_t>(gc.enemyID)])
        gc.enemies[static_cast<size_t>(gc.enemyID)]->ActivateObject(objID);
}

void AnimatorLogic::ReloadGun() {
    if (GameController::instance && GameController::instance->player)
        GameController::instance->player->ReloadGun();
}

void AnimatorLogic::LevelCompleteEvent() {
    // A zone's slow motion, or the ramp out of it, may still hold the scale below 1.
    Time::SetScale(1);
    if (GameCore::instance) GameCore::instance->PlayerDone();
}
