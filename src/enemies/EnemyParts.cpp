/*
 * Small components that sit on an enemy, its weapon and its bullets, driven by engine callbacks.
 * The weapon spawns a bullet and pushes it off; from then on the bullet itself watches for the
 * player's colliders and for the camera. Body parts and the material switcher look up what they
 * drive when it is missing, so they can be called before their own start.
 */
#include "enemies/EnemyParts.h"

#include "enemies/EnemyBasic.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "ui/SoundBoard.h"
#include "ui/UIController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(RagdollElement);
ENGINE_REGISTER_COMPONENT(EnemyDeadMat);
ENGINE_REGISTER_COMPONENT(EnemyIK);
ENGINE_REGISTER_COMPONENT(GunPos);
ENGINE_REGISTER_COMPONENT(EnemyGun);
ENGINE_REGISTER_COMPONENT(EnemyBulletLogic);
ENGINE_REGISTER_COMPONENT(EnemyKiller);
ENGINE_REGISTER_COMPONENT(DestroyMe);

void RagdollElement::Ragdoll(bool activate) {
    // Looked up on first use, so a call made before OnStart works too; a part without a Rigidbody
    // is left alone.
    if (!rig) rig = GetComponent<Rigidbody>();
    if (!rig) return;
    rig->useGravity = activate;
    rig->isKinematic = !activate;
}

void EnemyDeadMat::Describe(Fields<EnemyDeadMat>& f) {
    f.Field("deadMat", &EnemyDeadMat::deadMat);
    f.Field("outlineMat", &EnemyDeadMat::outlineMat);
    f.Field("defaultMat", &EnemyDeadMat::defaultMat);
    f.Action("SetDeadMaterial", &EnemyDeadMat::SetDeadMaterial);
    f.Action("SetOutLineMaterial", &EnemyDeadMat::SetOutLineMaterial);
    f.Action("SetDefaultMaterial", &EnemyDeadMat::SetDefaultMaterial);
}

void EnemyDeadMat::OnStart() {
    render = GetComponentInChildren<SkinnedMeshRenderer>(true);
}

void EnemyDeadMat::SetMat(Material* mat) {
    if (!render) render = GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (!render) return;
    // Overwriting a copy of the list keeps the number of slots unchanged.
    std::vector<Material*> slots = render->materials();
    for (auto& m : slots)
        m = mat;
    render->SetMaterials(std::move(slots));
}

void EnemyIK::OnStart() {
    basic = GetComponentInParent<EnemyBasic>(true);
    anim = GetComponent<Animator>();
    cam = Camera::main();
}

void EnemyIK::OnIK(int) {
    if (!basic || !basic->lookOnPlayer || !anim) return;
    // Grows by 3 a second, so the head turns in over about a third of a second. The test precedes
    // the step, so the weight can end slightly above 1.
    if (lk <= 1) lk += 3.0f * Time::delta();
    if (cam) anim->SetLookAtPosition(cam->transform().position());
    anim->SetLookAtWeight(lk);
}

void EnemyGun::Describe(Fields<EnemyGun>& f) {
    f.Field("spawnPos", &EnemyGun::spawnPos);
    f.Field("shootSystem", &EnemyGun::shootSystem);
    f.Field("bulletPrefab", &EnemyGun::bulletPrefab);
}

void EnemyGun::Attack(vec3 targetPos, vec3 offset) {
    if (!bulletPrefab || !spawnPos) return;
    const vec3 from = spawnPos->position();
    // The offset shifts the point aimed at, not the muzzle, so it bends a near shot more than a
    // far one.
    Object* b = Instantiate(bulletPrefab, from, LookRotation(targetPos + offset - from, kWorldUp));
    if (!b) return;
    // As an impulse, this gives a speed of 100 divided by the body's mass.
    if (auto* rb = b->GetComponent<Rigidbody>())
        rb->AddForce(100.0f * b->transform().forward(), ForceMode::Impulse);
    if (shootSystem) shootSystem->Play();
    SoundBoard::Play("enemy_shot");
    Destroy(b, 3);
}

void EnemyBulletLogic::OnTriggerEnter(Collider& other) {
    // The tag is read from the root, so touching any collider in the player's hierarchy counts.
    if (hit || !other.transform().root()->object().CompareTag("Player")) return;
    if (UIController::instance) UIController::instance->BloodHit();
    hit = true;
}

void EnemyBulletLogic::OnUpdate() {
    // A bullet that has hit makes no whiz, but one that has whizzed can still hit.
    if (hit || whizzed) return;
    Camera* cam = Camera::main();
    if (!cam || glm::distance(cam->transform().position(), transform().position()) > 2.2f) return;
    whizzed = true;
    SoundBoard::Play("whiz");
}

Routine EnemyKiller::Kill() {
    co_await Seconds(0.1f);
    if (auto* e = GetComponent<EnemyBasic>()) e->Die();
    Destroy(object(), 5);
}

void DestroyMe::OnStart() {
    Destroy(object(), time);
}
