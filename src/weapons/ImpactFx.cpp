/*
 * Splits an impact into a forecast and an arrival. OnStart casts one ray along the bullet's
 * forward and stores the surface, sound, target and hit distance; OnLateUpdate waits until the
 * bullet has covered that distance, then plays it all out and destroys the object. A negative
 * distance_ means that no impact is pending.
 */
#include "weapons/ImpactFx.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/BarrelBlow.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "ui/SoundBoard.h"
#include "weapons/RangeContentRules.h"
#include "weapons/RangeTarget.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ImpactFx);

void ImpactFx::Describe(Fields<ImpactFx>& f) {
    f.Field("wood", &ImpactFx::wood);
    f.Field("stone", &ImpactFx::stone);
    f.Field("metal", &ImpactFx::metal);
    f.Field("flesh", &ImpactFx::flesh);
    f.Field("other", &ImpactFx::other);
    f.Field("woodSound", &ImpactFx::woodSound);
    f.Field("stoneSound", &ImpactFx::stoneSound);
    f.Field("metalSound", &ImpactFx::metalSound);
    f.Field("fleshSound", &ImpactFx::fleshSound);
    f.Field("otherSound", &ImpactFx::otherSound);
    f.Field("hearDistance", &ImpactFx::hearDistance);
    f.Field("maxDistance", &ImpactFx::maxDistance);
}

ImpactFx::Surface ImpactFx::SurfaceOf(Object& o) {
    // An explicit surface tag wins over the enemy and barrel tests below, so an enemy part tagged
    // "Metal" gives the metal impact.
    const std::string tag = SurfaceTagOf(o);
    if (tag == "Wood") return Surface::Wood;
    if (tag == "Stone") return Surface::Stone;
    if (tag == "Metal") return Surface::Metal;
    if (tag == "Flesh") return Surface::Flesh;
    // Enemies carry their "Enemy" tag on every part; the hierarchy's root has it too.
    if (o.CompareTag("Enemy") || o.transform().root()->object().CompareTag("Enemy")) return Surface::Flesh;
    if (o.GetComponentInParent<BarrelBlow>()) return Surface::Metal;
    return Surface::Other;
}

const Template* ImpactFx::ForSurface(Object& o) const {
    switch (SurfaceOf(o)) {
        case Surface::Wood:
            return wood;
        case Surface::Stone:
            return stone;
        case Surface::Metal:
            return metal;
        case Surface::Flesh:
            return flesh;
        default:
            return other;
    }
}

void ImpactFx::OnStart() {
    start_ = transform().position();
    RaycastHit hit;
    // On a miss distance_ stays -1, so OnLateUpdate does nothing and this component does not
    // remove the bullet.
    if (!Physics::Raycast(start_, transform().forward(), hit, maxDistance) || !hit.collider) return;
    Object& o = hit.collider->object();
    chosen_ = ForSurface(o);
    const Surface s = SurfaceOf(o);
    // Points at this component's own strings, so it stays valid as long as the component does.
    sound_ = s == Surface::Wood    ? &woodSound
             : s == Surface::Stone ? &stoneSound
             : s == Surface::Metal ? &metalSound
             : s == Surface::Flesh ? &fleshSound
                                   : &otherSound;
    // Kept as a Ref and looked up again on arrival, since the target may go away while the bullet
    // flies.
    target_ = o.GetComponentInParent<RangeTarget>();
    point_ = hit.point;
    normal_ = hit.normal;
    distance_ = hit.distance;
}

void ImpactFx::OnLateUpdate() {
    // With a hit 12 m away, a bullet 11.8 m from its start waits and one at 12.3 m has arrived.
    // The overshoot does not show, because the effect uses the stored hit point.
    if (distance_ < 0 || glm::distance(transform().position(), start_) < distance_) return;
    if (chosen_) {
        // Impact effects spray along their up axis: turn it to the surface normal.
        const vec3 side = std::abs(normal_.y) < 0.9f ? kWorldUp : vec3(1, 0, 0);
        // The side axis must not be parallel to the normal, or the cross product vanishes and
        // cannot be normalized. A floor's normal (0, 1, 0) therefore takes the x axis, which gives
        // (0, 0, 1).
        const vec3 along = glm::normalize(glm::cross(side, normal_));
        // Lifted 0.02 along the normal so the effect does not start inside the surface.
        Instantiate(chosen_, point_ + normal_ * 0.02f, LookRotation(along, normal_));
    }
    if (sound_ && !sound_->empty()) {
        const Camera* cam = Camera::main();
        const float away = cam ? glm::distance(cam->transform().position(), point_) : 0.0f;
        // With hearDistance 6, a hit at 3 m plays at 1, at 12 m at 0.5, and at 60 m at the floor
        // of 0.2. The small minimum avoids dividing by zero, and having no camera counts as full
        // volume.
        SoundBoard::Play(*sound_, std::clamp(hearDistance / std::max(away, 1e-3f), 0.2f, 1.0f));
    }
    if (RangeTarget* t = target_.get()) t->Hit();
    // Marks the impact as done, so a further late update could not repeat it.
    distance_ = -1;
    Destroy(object());
}
