/*
 * Runs an enemy from spawn to death. OnCreate and OnStart switch the ragdoll off and assemble
 * body, animator and gun; OnUpdate then drives it each frame once the game has started. A passive
 * enemy waits until the player is near, and SetBehaviour turns it aggressive, sending it to its
 * cover or letting it face the player on the spot. Two timers in turn hold back its fire: a delay
 * before the first attack and the interval between shots. Die clears alive, which ends the
 * per-frame work, and hands the body to the ragdoll.
 */
#include "enemies/EnemyBasic.h"

#include "enemies/EnemyParts.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/GameController.h"
#include "player/AnimatorLogic.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(EnemyBasic);

void EnemyBasic::Describe(Fields<EnemyBasic>& f) {
    f.Field("distanceAttack", &EnemyBasic::distanceAttack);
    f.Field("distance", &EnemyBasic::distance);
    f.Field("rotationLerpSpeed", &EnemyBasic::rotationLerpSpeed);
    f.Field("timeToAttack", &EnemyBasic::timeToAttack);
    f.Field("defaultForceRig", &EnemyBasic::defaultForceRig);
    f.Field("myCollider", &EnemyBasic::myCollider);
    f.Field("canBeKilled", &EnemyBasic::canBeKilled);
    f.Field("myBodyMesh", &EnemyBasic::myBodyMesh);
    f.Field("cover", &EnemyBasic::cover);
    f.Field("reachCover", &EnemyBasic::reachCover);
    f.Field("roll", &EnemyBasic::roll);
    f.Field("kneel", &EnemyBasic::kneel);
    f.Field("speed", &EnemyBasic::speed);
    f.Enum("myBehavior", &EnemyBasic::myBehavior,
           {{"Passive", Behavior::Passive}, {"Agressive", Behavior::Agressive}});
    f.Field("rotationCompensate", &EnemyBasic::rotationCompensate);
    f.Field("gunPrefab", &EnemyBasic::gunPrefab);
    f.Field("gunTransRot", &EnemyBasic::gunTransRot);
    f.Field("attackSpeed", &EnemyBasic::attackSpeed);
    f.Field("bulletOffset", &EnemyBasic::bulletOffset);
    f.Field("alive", &EnemyBasic::alive);
    f.Field("lookOnPlayer", &EnemyBasic::lookOnPlayer);
    f.Field("player", &EnemyBasic::player);
    f.Field("aimInMe", &EnemyBasic::aimInMe);
    f.Action("Die", &EnemyBasic::Die);
}

namespace {
// An inactive object ends the descent, so it and everything below it keep their tags.
void TagTree(Object& o) {
    if (!o.activeInHierarchy()) return;
    o.SetTag("Enemy");
    for (Transform* c : o.transform().children())
        TagTree(c->object());
}
}  // namespace

void EnemyBasic::OnCreate() {
    if (auto* sphere = GetComponentInChildren<SphereCollider>(true)) Destroy(sphere->object());
    // The body from myBodyMesh is not instantiated until OnStart, so its parts are missing from
    // this list; Die gathers them again.
    ragdolls.clear();
    for (RagdollElement* r : GetComponentsInChildren<RagdollElement>(true)) {
        ragdolls.emplace_back(r);
        r->Ragdoll(false);
    }
}

void EnemyBasic::OnStart() {
    if (myBodyMesh) body = Instantiate(myBodyMesh, &transform());
    // Goes down first children, at most three levels below the body and fewer where a level has
    // none. The Rigidbody found there replaces an authored defaultForceRig, and if there is none
    // the field becomes null.
    if (body && body->transform().childCount() > 0) {
        Transform* t = body->transform().GetChild(0);
        if (t->childCount() > 0) t = t->GetChild(0);
        if (t->childCount() > 0) t = t->GetChild(0);
        defaultForceRig = t->object().GetComponent<Rigidbody>();
    }
    // Has to follow the body's instantiation so that its parts are tagged too. The gun is created
    // further down and keeps its own tags.
    TagTree(object());
    if (body) {
        body->transform().SetLocalPosition(vec3(0));
        body->transform().SetLocalRotation(quat(1, 0, 0, 0));
    }
    nav = GetComponent<NavMeshAgent>();
    Object* p = FindWithTag("Player");
    player = p;
    anim = GetComponentInChildren<Animator>(true);
    if (anim) anim->SetInt("animStartType", Random::Range(0, 2));
    if (GunPos* gp = GetComponentInChildren<GunPos>(true)) {
        gunTransRot = &gp->transform();
        // The gun is parented here, so it takes on this scale.
        gunTransRot->SetLocalScale(vec3(0.04f));
        if (gunPrefab) {
            if (Object* g = Instantiate(gunPrefab, gunTransRot.get())) {
                g->transform().SetLocalPosition(vec3(0));
                g->transform().SetLocalRotation(quat(1, 0, 0, 0));
                gun = g->GetComponent<EnemyGun>();
            }
        }
    }
    lookOnPlayer = false;
    // Starting with a full interval means the first shot waits for attackSpeed on top of
    // timeToAttack.
    attack = attackSpeed;
}

void EnemyBasic::OnUpdate() {
    // Runs ahead of the checks below, so the aim outline also works before the game starts.
    ControlOfAimData();
    if (!player || !GameController::instance || !GameController::instance->startGame || !alive) return;
    ControlOfAnimationSpeed();
    const vec3 me = transform().position();
    if (myBehavior == Behavior::Passive) {
        lookOnPlayer = false;
        // With distanceAttack off, nearness never wakes the enemy; something else has to call
        // SetBehaviour. Even on the frame it wakes, the return below leaves facing and shooting to
        // the next frame.
        if (distanceAttack && glm::distance(player->transform().position(), me) < distance)
            SetBehaviour(true);
        return;
    }
    // SetBehaviour sets stoppingDistance along with the destination, and arrival is judged by that
    // same value.
    if (cover && nav && glm::distance(me, cover->position()) <= nav->stoppingDistance) {
        reachCover = true;
        lookOnPlayer = true;
        currentAnimSpeed = 0;
        if (anim) {
            if (kneel)
                anim->SetTrigger("kneel");
            else
                anim->SetBool("hands", true);
        }
        nav->speed = 0;
    }
    if (lookOnPlayer) {
        const quat look = LookRotation(player->transform().position() - me, kWorldUp);
        // Keep only the yaw of the look, then turn by the authored compensation.
        const vec3 fwd = look * kForward;
        // A forward of (-1, 0, 0) gives atan2(1, 0), or 90 degrees; with a rotationCompensate of
        // 10 the target yaw is 100.
        const float yaw = glm::degrees(std::atan2(-fwd.x, -fwd.z)) + rotationCompensate;
        const quat target = EulerDegrees(vec3(0, yaw, 0));
        // The blend covers a fraction of the remaining turn: speed 5 with a frame of 0.02 gives
        // 0.1, so the turn slows as it nears the target.
        transform().SetRotation(Nlerp(transform().rotation(), target, rotationLerpSpeed * Time::delta()));
    }
    // Not tied to reaching the cover: an enemy still on its way there counts down and fires as
    // well.
    if (ReadyToAttack()) ShootingSystem();
}

void EnemyBasic::SetBehaviour(bool agressive) {
    // Going passive changes the state alone; a destination or animation already set stays as it
    // is.
    if (!agressive) {
        myBehavior = Behavior::Passive;
        return;
    }
    myBehavior = Behavior::Agressive;
    if (cover) {
        if (nav) {
            nav->SetDestination(cover->position());
            nav->speed = speed;
            nav->stoppingDistance = kCoverStoppingDistance;
        }
        currentAnimSpeed = 2;
        // A rolling enemy still heads for the cover, but its walk animation value starts from 0
        // instead of 2.
        if (roll) {
            if (anim) anim->SetTrigger("roll");
            currentAnimSpeed = 0;
        }
    } else {
        lookOnPlayer = true;
        if (anim) anim->SetBool("hands", true);
        currentAnimSpeed = 0;
    }
}

bool EnemyBasic::ReadyToAttack() {
    // The timer advances only while the enemy is aggressive, since OnUpdate returns earlier for a
    // passive one. Nothing here resets it, so the delay is waited out once.
    if (attackTimer <= timeToAttack) {
        attackTimer += Time::delta();
        return false;
    }
    return true;
}

void EnemyBasic::ShootingSystem() {
    // attackSpeed is the time between shots, so a larger value fires more slowly. Overshoot is
    // dropped: with an interval of 1 and frames of 0.3, a shot comes every fourth frame, after
    // 1.2.
    attack -= Time::delta();
    if (attack > 0) return;
    // Aims one unit above the player's position; the two random values below are passed on as the
    // shot's sideways and vertical offset.
    const vec3 target = player->transform().position() + kWorldUp;
    const float a = Random::Range(bulletOffset.x, bulletOffset.y);
    const float b = Random::Range(bulletOffset.x, bulletOffset.y);
    if (gun) gun->Attack(target, vec3(a, b, 0));
    // The countdown restarts even when there is no gun to fire.
    attack = attackSpeed;
}

void EnemyBasic::ControlOfAnimationSpeed() {
    // Both tests may apply in one frame. With 0.01 against a required 0 and a frame of 0.02, the
    // value drops to -0.01 and returns to 0.01, so it hovers within a frame's step of the goal and
    // may not settle on it.
    if (currentAnimSpeed > requiredAnimSpeed) currentAnimSpeed -= Time::delta();
    if (currentAnimSpeed < requiredAnimSpeed) currentAnimSpeed += Time::delta();
    if (anim) anim->SetFloat("speed", currentAnimSpeed);
}

void EnemyBasic::ControlOfAimData() {
    if (!alive) return;
    // underAim remembers which material is on, so the mesh is searched and its material swapped
    // only when aimInMe changes.
    if (aimInMe && !underAim) {
        if (auto* m = GetComponentInChildren<EnemyDeadMat>(true)) m->SetMat(m->outlineMat);
        underAim = true;
    } else if (!aimInMe && underAim) {
        if (auto* m = GetComponentInChildren<EnemyDeadMat>(true)) m->SetMat(m->defaultMat);
        underAim = false;
    }
}

void EnemyBasic::ControlNewLogicTimeshiftOutline(bool) {}

void EnemyBasic::Die() {
    // Makes repeated calls harmless: a kill is counted once, whether it comes from a barrel or
    // another caller.
    if (!alive) return;
    for (auto& c : myCollider)
        if (c) c->SetEnabled(false);
    // From here on OnUpdate and ControlOfAimData return early, so the dead material set at the end
    // is not replaced by the outline or default one.
    alive = false;
    if (nav) nav->SetEnabled(false);
    ragdolls.clear();
    // Gathered again because the list from OnCreate predates the body made in OnStart.
    for (RagdollElement* r : GetComponentsInChildren<RagdollElement>(true))
        ragdolls.emplace_back(r);
    // player is looked up in OnStart, so a death while it is null is not counted.
    if (player)
        if (auto* logic = player->GetComponent<AnimatorLogic>()) logic->enemiesKilledOnIteration += 1;
    for (auto& r : ragdolls)
        if (r) r->Ragdoll(true);
    if (anim) anim->SetEnabled(false);
    if (auto* m = GetComponentInChildren<EnemyDeadMat>(true)) m->SetMat(m->deadMat);
}
