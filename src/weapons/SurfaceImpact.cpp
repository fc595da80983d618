/*
 * Casts one ray when the object starts and stores what it meets; each late update then compares
 * the straight-line distance from the start with the stored hit distance, and on arrival spawns
 * the effect, notifies the target and destroys the object.
 */
#include "weapons/SurfaceImpact.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "weapons/RangeContentRules.h"
#include "weapons/RangeTarget.h"

using namespace engine;

void SurfaceImpact::Describe(Fields<SurfaceImpact>& f) {
    f.Field("wood", &SurfaceImpact::wood);
    f.Field("stone", &SurfaceImpact::stone);
    f.Field("metal", &SurfaceImpact::metal);
    f.Field("flesh", &SurfaceImpact::flesh);
    f.Field("other", &SurfaceImpact::other);
    f.Field("maxDistance", &SurfaceImpact::maxDistance);
}

const Template* SurfaceImpact::ForSurface(Object& o) const {
    const std::string tag = SurfaceTagOf(o);
    return tag == "Wood"    ? wood
           : tag == "Stone" ? stone
           : tag == "Metal" ? metal
           : tag == "Flesh" ? flesh
                            : other;
}

void SurfaceImpact::OnStart() {
    start_ = transform().position();
    RaycastHit hit;
    // On a miss distance_ stays -1, so OnLateUpdate returns at once every frame.
    if (!Physics::Raycast(start_, transform().forward(), hit, maxDistance) || !hit.collider) return;
    Object& o = hit.collider->object();
    chosen_ = ForSurface(o);
    target_ = o.GetComponentInParent<RangeTarget>();
    point_ = hit.point;
    normal_ = hit.normal;
    distance_ = hit.distance;
}

void SurfaceImpact::OnLateUpdate() {
    if (distance_ < 0 || glm::distance(transform().position(), start_) < distance_) return;
    if (chosen_) {
        // Impact effects spray along their up axis: turn it to the surface normal.
        const vec3 side = std::abs(normal_.y) < 0.9f ? kWorldUp : vec3(1, 0, 0);
        // The side axis must not be parallel to the normal, or the cross product is zero and
        // cannot be normalized. Floor normal (0,1,0) takes side (1,0,0), giving along (0,0,1).
        const vec3 along = glm::normalize(glm::cross(side, normal_));
        Instantiate(chosen_, point_ + normal_ * 0.02f, LookRotation(along, normal_));
    }
    if (RangeTarget* t = target_.get()) t->Hit();
    // Back to the idle value, so a further late update cannot hit twice.
    distance_ = -1;
    Destroy(object());
}
