/*
 * Poses a bow from one draw value and moves projectiles between a queue, the string and free
 * flight. Each late update clamps the draw, nocks a projectile if the string is pulled and none is
 * held, then poses limbs and nock. Release launches or unloads what is held and blocks nocking
 * until the string is back at rest. Launched projectiles put themselves back in the queue, so the
 * bow keeps no record of them in flight. OnStart must run first, because posing works from the
 * rest pose it records.
 */
#include "weapons/StandardizedBow.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/StandardizedProjectile.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(StandardizedBow);

namespace {

// A drawn string shorter than this leaves the projectile in the pool: the bow is at rest.
constexpr float kNockThreshold = 0.02f;
// The least speed a release gives, so a tap still sends the projectile off the string.
constexpr float kMinLaunchShare = 0.2f;

void SetColliders(Object& o, bool on) {
    for (Collider* c : o.GetComponentsInChildren<Collider>(true))
        c->SetEnabled(on);
}

}  // namespace

void StandardizedBow::Describe(Fields<StandardizedBow>& f) {
    f.Field("projectilePrefab", &StandardizedBow::projectilePrefab);
    f.Field("poolHolder", &StandardizedBow::poolHolder);
    f.Field("poolSize", &StandardizedBow::poolSize);
    f.Field("firesProjectiles", &StandardizedBow::firesProjectiles);
    f.Field("launchSpeed", &StandardizedBow::launchSpeed);
    f.Field("stringNock", &StandardizedBow::stringNock);
    f.Field("upperLimb", &StandardizedBow::upperLimb);
    f.Field("lowerLimb", &StandardizedBow::lowerLimb);
    f.Field("limbBend", &StandardizedBow::limbBend);
    f.Field("maxDraw", &StandardizedBow::maxDraw);
    f.Field("drawAmount", &StandardizedBow::drawAmount);
    f.Field("audioSource", &StandardizedBow::audioSource);
    f.Field("drawSound", &StandardizedBow::drawSound);
    f.Field("releaseSound", &StandardizedBow::releaseSound);
    f.Action("Release", &StandardizedBow::Release);
}

void StandardizedBow::OnStart() {
    upperRest_.clear();
    lowerRest_.clear();
    // A missing bone still gets an identity entry, so index i means the same bone in both lists.
    // Pose relies on this, so the limb lists must not grow after this point.
    for (auto& b : upperLimb)
        upperRest_.push_back(b ? b->localRotation() : quat(1, 0, 0, 0));
    for (auto& b : lowerLimb)
        lowerRest_.push_back(b ? b->localRotation() : quat(1, 0, 0, 0));
    if (stringNock) nockRest_ = stringNock->localPosition();
    // Set only once the rest pose is recorded; before that, Pose would index empty rest lists.
    posed_ = true;
    for (int i = 0; i < poolSize; ++i)
        if (!AddToPool()) break;
    Pose();
}

// The new projectile is also at the back of the queue, so a caller that wants to use it must take
// it out, as Nock does.
Object* StandardizedBow::AddToPool() {
    if (!projectilePrefab) return nullptr;
    Transform* holder = poolHolder ? poolHolder.get() : &transform();
    Object* p = Instantiate(projectilePrefab, holder);
    if (!p) return nullptr;
    if (auto* sp = p->GetComponent<StandardizedProjectile>()) {
        sp->bowScript = this;
        sp->rigid = p->GetComponent<Rigidbody>();
        sp->quiver = holder;
        sp->PoolTheParticles();
    }
    p->SetActive(false);
    projectilePool.emplace_back(p);
    return p;
}

void StandardizedBow::OnLateUpdate() {
    drawAmount = std::clamp(drawAmount, 0.0f, 1.0f);
    // After a release the string must come back to rest before the next projectile goes on.
    if (drawAmount <= kNockThreshold) spent_ = false;
    if (drawAmount > kNockThreshold && !held_ && !spent_) Nock();
    // Release uses this peak, so a string that has already begun to fall when the event arrives
    // still shoots with the full draw reached.
    if (held_) peakDraw_ = std::max(peakDraw_, drawAmount);
    Pose();
}

void StandardizedBow::Pose() {
    if (!posed_) return;
    // Turns and offsets are applied to the rest pose, not the current one, so they don't build up
    // from frame to frame. With the defaults, a draw of 0.5 gives 3.5 degrees per bone and moves
    // the nock 0.225.
    const float bend = limbBend * drawAmount;
    // Limbs bend toward the archer (+z): the upper chain turns about +x, the lower one about -x.
    for (size_t i = 0; i < upperLimb.size(); ++i)
        if (upperLimb[i]) upperLimb[i]->SetLocalRotation(upperRest_[i] * EulerDegrees(vec3(bend, 0, 0)));
    for (size_t i = 0; i < lowerLimb.size(); ++i)
        if (lowerLimb[i]) lowerLimb[i]->SetLocalRotation(lowerRest_[i] * EulerDegrees(vec3(-bend, 0, 0)));
    if (stringNock) stringNock->SetLocalPosition(nockRest_ + vec3(0, 0, maxDraw * drawAmount));
}

void StandardizedBow::Nock() {
    // Queued projectiles may have been destroyed with their scene part; skip those.
    while (!projectilePool.empty() && !projectilePool.front())
        projectilePool.pop_front();
    Object* p = nullptr;
    if (projectilePool.empty()) p = AddToPool();
    if (!projectilePool.empty()) {
        p = projectilePool.front().get();
        projectilePool.pop_front();
    }
    if (!p) return;
    held_ = p;
    peakDraw_ = drawAmount;
    Transform* seat = stringNock ? stringNock.get() : &transform();
    p->transform().SetParent(seat, false);
    p->transform().SetLocalPosition(vec3(0));
    p->transform().SetLocalRotation(quat(1, 0, 0, 0));
    // On the string it rides with the bow: no simulation, and nothing it brushes stops it.
    if (auto* rb = p->GetComponent<Rigidbody>()) {
        rb->isKinematic = true;
        rb->useGravity = false;
    }
    SetColliders(*p, false);
    p->SetActive(true);
    if (audioSource && drawSound) audioSource->PlayOneShot(drawSound);
}

void StandardizedBow::Unload(Object& p) {
    p.SetActive(false);
    p.transform().SetParent(poolHolder ? poolHolder.get() : &transform(), false);
    p.transform().SetLocalPosition(vec3(0));
    projectilePool.emplace_back(&p);
}

void StandardizedBow::Release() {
    Object* p = held_.get();
    held_ = nullptr;
    spent_ = true;
    const float draw = std::max(peakDraw_, drawAmount);
    peakDraw_ = 0;
    if (!p) return;
    if (audioSource && releaseSound) audioSource->PlayOneShot(releaseSound);
    if (!firesProjectiles) {
        Unload(*p);
        return;
    }
    const vec3 forward = p->transform().forward();
    // Must be detached: StandardizedProjectile neither ages nor turns into its flight while it has
    // a parent.
    p->transform().SetParent(nullptr, true);
    SetColliders(*p, true);
    if (auto* rb = p->GetComponent<Rigidbody>()) {
        rb->isKinematic = false;
        rb->useGravity = true;
        // With the default 45, a draw of 0.5 launches at 22.5, and a tap of 0.1 is raised to 0.2,
        // giving 9.
        rb->SetVelocity(forward * launchSpeed * std::max(draw, kMinLaunchShare));
    }
}
