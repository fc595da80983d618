/*
 * Drives the player's aim, gun and shots, and the switch in and out of slow-motion battle. Each
 * frame OnUpdate eases the field of view, places the hands and reads the finger through
 * ShootLogic, which moves the aim point and may start a burst; OnLateUpdate then turns the gun
 * towards that point. A round's ray registers enemies in enemyHit, and its bullet object brings
 * the kill later through DieEnemyLogic. When enemyHit reaches the zone's quota, AnimatorLogic
 * closes the zone and calls BattleController(false).
 */
#include "player/PlayerController.h"

#include "engine/content/Types.h"
#include "player/ViewPunch.h"
#include "ui/SoundBoard.h"

#include "enemies/EnemyBasic.h"
#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "game/WeaponData.h"
#include "player/AnimatorLogic.h"
#include "player/BulletDistance.h"
#include "player/BulletSpawnPoint.h"
#include "save/PreferencesManager.h"
#include "ui/GameplayMenu.h"
#include "ui/UIController.h"
#include "weapons/ArrowLogic.h"

#include <algorithm>
#include <cmath>

using namespace engine;

ENGINE_REGISTER_COMPONENT(PlayerController);

void PlayerController::Describe(Fields<PlayerController>& f) {
    f.Field("weapon", &PlayerController::weapon);
    f.Field("defaultOffsetPos", &PlayerController::defaultOffsetPos);
    f.Field("aimController", &PlayerController::aimController);
    f.Field("rotator", &PlayerController::rotator);
    f.Field("hands", &PlayerController::hands);
    f.Field("gunPlacer", &PlayerController::gunPlacer);
    f.Field("gunAimRotationTap", &PlayerController::gunAimRotationTap);
    f.Field("minXY", &PlayerController::minXY);
    f.Field("maxXY", &PlayerController::maxXY);
    f.Field("multiplyerOffset", &PlayerController::multiplyerOffset);
    f.Field("inBattle", &PlayerController::inBattle);
    f.Field("shoot", &PlayerController::shoot);
    f.Field("onReload", &PlayerController::onReload);
    f.Field("rotSmooth", &PlayerController::rotSmooth);
    f.Field("handsOff", &PlayerController::handsOff);
    f.Field("aimLine", &PlayerController::aimLine);
    f.Field("spawnBulletPos", &PlayerController::spawnBulletPos);
    f.Field("aimFOV", &PlayerController::aimFOV);
    f.Field("defaultFOV", &PlayerController::defaultFOV);
    f.Field("lastEnemy", &PlayerController::lastEnemy);
    f.Field("bulletsDelete", &PlayerController::bulletsDelete);
    f.Field("audioMixer", &PlayerController::audioMixer);
    f.Field("inLittlePause", &PlayerController::inLittlePause);
    f.Action("ReloadGun", &PlayerController::ReloadGun);
    f.Action("SetCenter", &PlayerController::SetCenter);
}

// ---- start-up and aiming

void PlayerController::OnStart() {
    cam = Camera::main();
    if (cam) cam->fieldOfView = defaultFOV;
    killCount = 0;
    ActivateGun();
    if (UIController::instance && UIController::instance->aim) UIController::instance->aim->SetEnabled(false);
}

// Puts the weapon's model under gunPlacer and takes the spawn point, animator and aim line from
// it. The hand offset goes on defaultOffsetPos, while the model itself sits at zero. Without a
// weapon, model or placer the previous gun state is left as it was.
void PlayerController::ActivateGun() {
    if (!weapon || !weapon->gunPrefab || !gunPlacer) return;
    Object* copy = Instantiate(weapon->gunPrefab, gunPlacer.get());
    if (!copy) return;
    if (auto* sp = copy->GetComponent<BulletSpawnPoint>()) spawnBulletPos = sp->spawnPoint;
    if (defaultOffsetPos) defaultOffsetPos->SetLocalPosition(weapon->handOffset);
    if (auto* logic = GetComponent<AnimatorLogic>()) {
        Animator* a = copy->GetComponent<Animator>();
        logic->gunAnimator = a ? a : copy->GetComponentInChildren<Animator>(true);
    }
    copy->transform().SetLocalPosition(vec3(0));
    aimLine = copy->GetComponentInChildren<LineRenderer>(true);
    killCount = 0;
}

void PlayerController::SetCenter() {
    ultimatePositionTap =
        vec3(static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2), 0);
}

void PlayerController::OnUpdate() {
    // The order matters: the hand offset is scaled by the field of view set here, and the hands
    // then copy the place of defaultOffsetPos.
    SetFOV(inBattle);
    HoldViewModelSize();
    if (hands && defaultOffsetPos) hands->SetPosition(defaultOffsetPos->position());
    if (hands && rotator)
        hands->SetRotation(Nlerp(hands->rotation(), rotator->rotation(), rotSmooth * Time::delta()));
    // The aim line is a battle cue; while running it would only point into the sky.
    if (aimLine && aimLine->enabled() != inBattle) aimLine->SetEnabled(inBattle);
    ShootLogic();
}

// Moves 200 degrees per second of delta and stops exactly at the target. A delta of 0.02 gives a
// step of 4, so 60 towards 45 goes 56, 52, 48, 45.
void PlayerController::SetFOV(bool battle) {
    if (!cam) return;
    const float target = battle ? aimFOV : defaultFOV;
    const float step = 200.0f * Time::delta();
    float& fov = cam->fieldOfView;
    fov = fov < target ? std::min(fov + step, target) : std::max(fov - step, target);
}

void PlayerController::HoldViewModelSize() {
    if (!cam || !weapon || !defaultOffsetPos) return;
    // Depth alone scales: at k times the distance an object looks k times smaller, and its place
    // on the screen (x and y over depth, times the magnification) stays where it was.
    const float zoom = std::tan(glm::radians(defaultFOV) / 2) / std::tan(glm::radians(cam->fieldOfView) / 2);
    // Starts from the weapon's offset every frame, so the factor does not build up. With a default
    // of 60 and a current view of 40 degrees, zoom is about 0.577 / 0.364 = 1.59, and a depth of
    // 0.5 becomes 0.79.
    vec3 at = weapon->handOffset;
    at.z *= zoom;
    defaultOffsetPos->SetLocalPosition(at);
}

void PlayerController::ShootLogic() {
    UIController* ui = UIController::instance.get();
    if (Input::GetMouseButtonDown(0)) {
        startTapPosition = Input::mousePosition();
        if (ui && ui->aim) startIconPosition = ui->aim->transform().position();
    }
    // While firstTap is set a touch cannot move the aim; lifting the finger clears it.
    if (Input::GetMouseButton(0) && !firstTap) {
        currentTapPosition = Input::mousePosition();
        // The aim moves by the finger's travel, not to the finger. A touch at (300, 200) with the
        // icon at (500, 900), dragged to (350, 180), gives (-50, 20) here and an aim point of
        // (550, 880).
        compensatePosition = startTapPosition - currentTapPosition;
        ultimatePositionTap = startIconPosition - compensatePosition;
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        if (ultimatePositionTap.x < 0) ultimatePositionTap.x = 0;
        if (ultimatePositionTap.y < 0) ultimatePositionTap.y = 0;
        if (ultimatePositionTap.x > w) ultimatePositionTap.x = w;
        if (ultimatePositionTap.y > h) ultimatePositionTap.y = h;
        if (ui) ui->SetAim(true, ultimatePositionTap);
    }
    if (Input::GetMouseButtonUp(0) && firstTap) firstTap = false;

    // The fire gate. It does not look at firstTap: a held first touch fires though it cannot aim.
    if (!inBattle) return;
    // Counts down only in battle. Each round sets it to shootTimer again, so the wait runs from
    // the last round of a burst.
    timer -= Time::delta();
    // GameplayShoot comes last, so it runs only when the timer, the burst flag and the finger
    // already allow a shot.
    if (timer <= 0 && GameCore::instance && !inShootAction && Input::GetMouseButton(0) &&
        GameCore::instance->GameplayShoot(false)) {
        inShootAction = true;  // before the start: a burst may end within it
        StartRoutine(ShootingTimerLogic());
    }
}

void PlayerController::OnLateUpdate() {
    RotatorTapController();
}

// A delta of 0.02 closes 0.3 of the remaining turn, so the gun trails the aim point slightly.
void PlayerController::RotatorTapController() {
    if (!cam || !gunAimRotationTap) return;
    const Ray ray = cam->ScreenPointToRay(ultimatePositionTap);
    lastInputPosition = ray.origin + 100.0f * ray.direction;
    const quat target = LookRotation(lastInputPosition - transform().position(), kWorldUp);
    gunAimRotationTap->SetRotation(Nlerp(gunAimRotationTap->rotation(), target, 15.0f * Time::delta()));
}

// ---- battle mode and shots

void PlayerController::BattleController(bool battle) {
    // Set first, because SetAudioPitch reads it.
    inBattle = battle;
    if (battle) {
        if (GameCore::instance) {
            Time::SetScale(GameCore::instance->slowMoTime);
            SetAudioPitch();
        }
        handsOff = false;
        onReload = false;
        killCount = 0;
        // The first shot of a zone needs no wait.
        timer = 0;
        // The magazine field hides as a zone ends and shows again as the next one opens.
        if (UIController::instance && UIController::instance->gameplayMenu)
            UIController::instance->gameplayMenu->ShowBulletField(true);
        return;
    }
    timer = 0;
    // One ramp at a time: a second routine would raise the scale twice per step.
    if (!returnToNormalTime) {
        returnToNormalTime = true;
        StartRoutine(ReturnToNormalTime());
    }
    if (UIController::instance && UIController::instance->gameplayMenu)
        UIController::instance->gameplayMenu->ShowBulletField(false);
}

// Fires one burst. The count is tested after the wait, so at least one round goes off and
// inShootAction stays set through the last gap: 3 rounds spaced 0.1 s apart start at 0, 0.1 and
// 0.2, and the burst ends at 0.3.
Routine PlayerController::ShootingTimerLogic() {
    int n = 0;
    for (;;) {
        if (!weapon->shotgun) BulletLogic();
        timer = weapon->shootTimer;
        if (GameCore::instance) GameCore::instance->GameplayShoot(true);
        ++n;
        co_await Seconds(weapon->timeBetweenShoots);
        if (n >= weapon->bulletsPerAmmo) {
            inShootAction = false;
            co_return;
        }
    }
}

// The ray decides who is registered; the bullet spawned afterwards does the killing. A ray that
// meets nothing sends the bullet towards a point 100 units out.
void PlayerController::BulletLogic() {
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay(ultimatePositionTap);
    lastInputPosition = ray.origin + 100.0f * ray.direction;
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, hit)) {
        SpawnBulletObject(lastInputPosition);
        return;
    }
    // An enemy still running to its cover is not registered by the ray; its bullet may still kill.
    EnemyBasic* e = hit.collider ? hit.collider->GetComponentInParent<EnemyBasic>() : nullptr;
    // Enemies without a cover count at once. Registering the last one closes the zone here, before
    // its bullet has been spawned.
    if (e && (!e->cover || e->reachCover)) ShootMatrixLikeLogic(*e, hit);
    if (e && e->alive && UIController::instance) UIController::instance->ShowHitMarker(false);
    SpawnBulletObject(hit.point);
}

void PlayerController::SpawnBulletObject(vec3 target) {
    shoot = true;
    if (!weapon || !weapon->bulletPrefab) return;
    // Placed before its callbacks run, so the body starts where it flies from. Without a spawn
    // point the bullet keeps its template's own placement.
    Object* b = nullptr;
    if (spawnBulletPos) {
        const vec3 pos = spawnBulletPos->position();
        b = Instantiate(weapon->bulletPrefab, pos, LookRotation(target - pos, kWorldUp));
    } else {
        b = Instantiate(weapon->bulletPrefab);
    }
    if (!b) return;
    if (auto* bd = b->GetComponent<BulletDistance>()) bd->target = target;
    // An arrow launches itself and stays where it sticks, so it is neither pushed nor listed.
    if (!b->GetComponent<ArrowLogic>()) {
        if (auto* rb = b->GetComponent<Rigidbody>()) {
            rb->useGravity = false;
            rb->AddForce(40.0f * b->transform().forward(), ForceMode::Impulse);
        }
        bulletsDelete.emplace_back(b);
    }
    if (PreferencesManager::instance && PreferencesManager::instance->vibro.current)
        Haptics::Impact(HapticImpact::Light);
}

// Counts an enemy towards the zone's quota without hurting it. An enemy counts once while it is
// listed, so with a quota of 3, two hits on one enemy and one on another leave 2 entries, and a
// third enemy closes the zone.
void PlayerController::ShootMatrixLikeLogic(EnemyBasic& e, const RaycastHit& h) {
    if (!e.canBeKilled) return;
    for (auto& r : enemyHit)
        if (r.enemy.get() == &e) return;
    enemyHit.push_back({&e, h});
    if (AnimatorLogic::Current &&
        static_cast<int>(enemyHit.size()) >= AnimatorLogic::Current->requiredEnemiesCount)
        LittlePauseBeforeKillLastGuy();
}

// The zone closes on the hit, not on the death; DieEnemyLogic follows when the bullet lands.
void PlayerController::LittlePauseBeforeKillLastGuy() {
    if (AnimatorLogic::Current) AnimatorLogic::Current->DeactivateBattleZone();
    enemyHit.clear();
}

void PlayerController::DieEnemyLogic(EnemyBasic& enemy, const RaycastHit& hit) {
    if (GameController::instance && GameController::instance->bloodVFX)
        Instantiate(GameController::instance->bloodVFX, hit.point, EulerDegrees(hit.normal));
    // The blood above shows on a dead body too; the count, marker, sound and push below need a
    // living enemy.
    if (!enemy.alive) return;
    // The reset makes the fourth kill a double again, while a new battle starts the count at 0.
    if (++killCount == 2) {
        if (UIController::instance) UIController::instance->InitTextFlow("DOUBLE KILL", Color{0, 1, 0, 1});
        killCount = 0;
    }
    if (UIController::instance) UIController::instance->ShowHitMarker(true);
    if (ViewPunch* punch = ViewPunch::Main()) punch->Shake(0.35f, 0.25f);
    SoundBoard::Play("kill");
    enemy.Die();
    // The push grows with distance: an enemy 10 units away gets 600 along the line and 320
    // upwards.
    if (enemy.defaultForceRig)
        enemy.defaultForceRig->AddForce(
            60.0f * (enemy.transform().position() - transform().position()) + 320.0f * kWorldUp,
            ForceMode::Impulse);
}

void PlayerController::ReloadGun() {
    // Ignores repeated calls until onReload is cleared, as BattleController does when a battle
    // begins.
    if (onReload) return;
    onReload = true;
    if (UIController::instance) UIController::instance->Reloading();
}

void PlayerController::SetAudioPitch() {
    if (audioMixer) audioMixer->SetFloat("Pitch", inBattle ? 1.0f : 1.6f);
}

// Raises the time scale once per fixed step until it passes 1, then sets it to exactly 1 and frees
// returnToNormalTime for the next ramp. With a delta of 0.02 one step adds 0.12.
Routine PlayerController::ReturnToNormalTime() {
    for (;;) {
        Time::SetScale(Time::scale() + 6.0f * Time::delta());
        co_await NextFixedStep();
        if (Time::scale() > 1) {
            Time::SetScale(1);
            SetAudioPitch();
            returnToNormalTime = false;
            co_return;
        }
    }
}
