#include "weapons/ArrowLogic.h"

#include <algorithm>

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ArrowLogic);

void ArrowLogic::Describe(Fields<ArrowLogic>& f) {
    f.Field("rig", &ArrowLogic::rig);
    f.Field("isOut", &ArrowLogic::isOut);
    f.Field("enemy", &ArrowLogic::enemy);
    f.Field("hitEnemy", &ArrowLogic::hitEnemy);
    f.Field("hitTransform", &ArrowLogic::hitTransform);
}

void ArrowLogic::OnStart() {
    rig = GetComponent<Rigidbody>();
    if (rig) rig->AddForce(80.0f * transform().forward(), ForceMode::Impulse);
}

void ArrowLogic::OnUpdate() {
    const vec3 forward = transform().forward();
    if (!isOut) {
        RaycastHit hit;
        if (!Physics::Raycast(transform().position(), forward, hit) || !hit.collider) return;
        if (hit.collider->object().CompareTag("Enemy")) {
            // Only the first body part met is carried; it is the one the arrow went through.
            if (!hitEnemy) {
                enemy = hit.collider->transform().parent();
                hitEnemy = true;
            }
            return;
        }
        if (rig) {
            rig->useGravity = false;
            rig->isKinematic = true;
        }
        hitTransform = hit.point;
        isOut = true;
        return;
    }
    transform().SetPosition(hitTransform - forward / 1.5f);
    if (enemy) {
        const vec3 target = hitTransform - forward / 5.0f;
        const vec3 old = enemy->position();
        const float fraction = std::clamp(25.0f * Time::delta(), 0.0f, 1.0f);
        enemy->SetPosition(old + (target - old) * fraction);
        // Moving a ragdoll part teleports its body but keeps its speed: left alone, the fall it
        // gathers between frames would drag it off the pin.
        if (auto* body = enemy->object().GetComponent<Rigidbody>())
            if (!body->isKinematic) body->SetVelocity(vec3(0));
    }
}
