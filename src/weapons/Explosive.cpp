/*
 * Carries an explosive from launch to blast. OnStart records where it begins, and each physics
 * step then searches the stretch just travelled for a contact before it looks at the fuse. Either
 * one leads to Explode, which gathers what is in range, applies hits and pushes, and destroys the
 * object.
 */
#include "weapons/Explosive.h"

#include <set>

#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/RangeTarget.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Explosive);

void Explosive::Describe(Fields<Explosive>& f) {
    f.Field("launchSpeed", &Explosive::launchSpeed);
    f.Field("explodeOnContact", &Explosive::explodeOnContact);
    f.Field("fuse", &Explosive::fuse);
    f.Field("explosion", &Explosive::explosion);
    f.Field("radius", &Explosive::radius);
    f.Field("force", &Explosive::force);
}

void Explosive::OnStart() {
    ++launched_[object().name()];
    // The first physics step measures its path from here.
    last_ = transform().position();
    if (auto* rb = GetComponent<Rigidbody>(); rb && launchSpeed != 0)
        rb->SetVelocity(transform().forward() * launchSpeed);
}

void Explosive::OnFixedUpdate() {
    if (done_) return;
    age_ += Time::fixedDelta();
    const vec3 now = transform().position();
    const vec3 step = now - last_;
    const float length = glm::length(step);
    // A body that has hardly moved has no direction, and dividing by its length would fail.
    if (explodeOnContact && length > 1e-5f) {
        // The path since the last step, so a fast rocket never passes through a thin wall.
        const RaycastHit* nearest = nullptr;
        // The list must outlive the loop, since nearest points into it. The ray reaches 0.05 past
        // the present position: a step of 0.40 searches 0.45.
        const auto hits = Physics::RaycastAll(last_, step / length, length + 0.05f);
        for (const RaycastHit& hit : hits)
            if (hit.collider && !hit.collider->transform().IsChildOf(transform()) &&
                (!nearest || hit.distance < nearest->distance))
                nearest = &hit;
        if (nearest) {
            // Backs off 0.05 along the path, so the blast starts in front of the surface, not on
            // it.
            Explode(nearest->point - step / length * 0.05f);
            return;
        }
    }
    last_ = now;
    if (fuse > 0 && age_ >= fuse) Explode(now);
}

void Explosive::Explode(vec3 at) {
    // Explode is public, so a second call must neither count nor hit again.
    if (done_) return;
    done_ = true;
    ++exploded_;
    if (explosion) Instantiate(explosion, at, quat(1, 0, 0, 0));
    // Sets, because one target or body may own several colliders in the sphere and must be
    // affected once.
    std::set<RangeTarget*> targets;
    std::set<Rigidbody*> bodies;
    for (Collider* c : Physics::OverlapSphere(at, radius)) {
        if (c->transform().IsChildOf(transform())) continue;
        if (auto* t = c->GetComponentInParent<RangeTarget>()) targets.insert(t);
        if (auto* rb = c->GetComponentInParent<Rigidbody>(); rb && !rb->isKinematic) bodies.insert(rb);
    }
    for (RangeTarget* t : targets)
        t->Hit();
    for (Rigidbody* rb : bodies) {
        const vec3 d = rb->transform().position() - at;
        const float dist = glm::length(d);
        // With radius 4 and force 10, a body 1 away gets 0.75 of the force, 7.5, before the upward
        // share is added. A body whose origin lies beyond the radius gets nothing.
        const float fall = glm::clamp(1 - dist / radius, 0.0f, 1.0f);
        // A body right at the centre has no direction away from it and is pushed up.
        const vec3 dir = dist > 1e-4f ? d / dist : kWorldUp;
        rb->AddForce((dir + kWorldUp * 0.4f) * force * fall, ForceMode::Impulse);
    }
    Destroy(object());
}
