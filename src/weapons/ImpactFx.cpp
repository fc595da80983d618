#include "weapons/ImpactFx.h"

#include <cmath>
#include <string>

#include "enemies/BarrelBlow.h"
#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "weapons/RangeContentRules.h"
#include "weapons/RangeTarget.h"

using namespace engine;

void ImpactFx::Describe(Fields<ImpactFx>& f) {
    f.Field("wood", &ImpactFx::wood);
    f.Field("stone", &ImpactFx::stone);
    f.Field("metal", &ImpactFx::metal);
    f.Field("flesh", &ImpactFx::flesh);
    f.Field("other", &ImpactFx::other);
    f.Field("maxDistance", &ImpactFx::maxDistance);
}

const Template* ImpactFx::ForSurface(Object& o) const {
    const std::string tag = SurfaceTagOf(o);
    if (tag == "Wood") return wood;
    if (tag == "Stone") return stone;
    if (tag == "Metal") return metal;
    if (tag == "Flesh") return flesh;
    // Enemies carry their "Enemy" tag on every part; the hierarchy's root has it too.
    if (o.CompareTag("Enemy") || o.transform().root()->object().CompareTag("Enemy")) return flesh;
    if (o.GetComponentInParent<BarrelBlow>()) return metal;
    return other;
}

void ImpactFx::OnStart() {
    start_ = transform().position();
    RaycastHit hit;
    if (!Physics::Raycast(start_, transform().forward(), hit, maxDistance) || !hit.collider) return;
    Object& o = hit.collider->object();
    chosen_ = ForSurface(o);
    target_ = o.GetComponentInParent<RangeTarget>();
    point_ = hit.point;
    normal_ = hit.normal;
    distance_ = hit.distance;
}

void ImpactFx::OnLateUpdate() {
    if (distance_ < 0 || glm::distance(transform().position(), start_) < distance_) return;
    if (chosen_) {
        // Impact effects spray along their up axis: turn it to the surface normal.
        const vec3 side = std::abs(normal_.y) < 0.9f ? kWorldUp : vec3(1, 0, 0);
        const vec3 along = glm::normalize(glm::cross(side, normal_));
        Instantiate(chosen_, point_ + normal_ * 0.02f, LookRotation(along, normal_));
    }
    if (RangeTarget* t = target_.get()) t->Hit();
    distance_ = -1;
    Destroy(object());
}
