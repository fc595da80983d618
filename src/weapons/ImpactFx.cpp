/*
 * Works out the impact once, at the start, and then only waits for the bullet to cover the
 * distance. The single ray stores the effect, the point, the normal and the distance; the late
 * update compares the straight-line way flown with that distance. A negative distance_ means there
 * is nothing to wait for.
 */
#include "weapons/ImpactFx.h"

#include <cmath>

#include "enemies/BarrelBlow.h"
#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace engine;

void ImpactFx::Describe(Fields<ImpactFx>& f) {
    f.Field("dust", &ImpactFx::dust);
    f.Field("sparks", &ImpactFx::sparks);
    f.Field("flesh", &ImpactFx::flesh);
    f.Field("maxDistance", &ImpactFx::maxDistance);
}

void ImpactFx::OnStart() {
    start_ = transform().position();
    RaycastHit hit;
    // A miss leaves distance_ at -1, so this component neither spawns an effect nor destroys the
    // bullet.
    if (!Physics::Raycast(start_, transform().forward(), hit, maxDistance) || !hit.collider) return;
    Object& o = hit.collider->object();
    // The root is asked too, so a hit on an untagged child of an enemy still counts as flesh.
    const bool enemy = o.CompareTag("Enemy") || o.transform().root()->object().CompareTag("Enemy");
    chosen_ = enemy ? flesh : o.GetComponentInParent<BarrelBlow>() ? sparks : dust;
    point_ = hit.point;
    normal_ = hit.normal;
    distance_ = hit.distance;
}

void ImpactFx::OnLateUpdate() {
    if (distance_ < 0 || glm::distance(transform().position(), start_) < distance_) return;
    if (chosen_) {
        // Impact effects spray along their up axis: turn it to the surface normal.
        const vec3 side = std::abs(normal_.y) < 0.9f ? kWorldUp : vec3(1, 0, 0);
        // The cross product needs two directions that are not parallel, hence the x axis for steep
        // normals: on a floor with normal (0, 1, 0) it gives (0, 0, 1).
        const vec3 along = glm::normalize(glm::cross(side, normal_));
        Instantiate(chosen_, point_ + normal_ * 0.02f, LookRotation(along, normal_));
    }
    distance_ = -1;
    Destroy(object());
}
