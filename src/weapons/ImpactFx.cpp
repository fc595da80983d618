#include "weapons/ImpactFx.h"

#include <algorithm>
#include <cmath>

#include "enemies/BarrelBlow.h"
#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "ui/SoundBoard.h"
#include "weapons/RangeContentRules.h"

using namespace engine;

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

void ImpactFx::OnStart() {
    start_ = transform().position();
    RaycastHit hit;
    if (!Physics::Raycast(start_, transform().forward(), hit, maxDistance) || !hit.collider) return;
    Object& o = hit.collider->object();
    const bool enemy = o.CompareTag("Enemy") || o.transform().root()->object().CompareTag("Enemy");
    const std::string tag = enemy                                  ? "Flesh"
                            : o.GetComponentInParent<BarrelBlow>() ? "Metal"
                                                                   : SurfaceTagOf(o);
    chosen_ = tag == "Wood"    ? wood
              : tag == "Stone" ? stone
              : tag == "Metal" ? metal
              : tag == "Flesh" ? flesh
                               : other;
    sound_ = tag == "Wood"    ? &woodSound
             : tag == "Stone" ? &stoneSound
             : tag == "Metal" ? &metalSound
             : tag == "Flesh" ? &fleshSound
                              : &otherSound;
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
    if (sound_ && !sound_->empty()) {
        const Camera* cam = Camera::main();
        const float away = cam ? glm::distance(cam->transform().position(), point_) : 0.0f;
        SoundBoard::Play(*sound_, std::clamp(hearDistance / std::max(away, 1e-3f), 0.2f, 1.0f));
    }
    distance_ = -1;
    Destroy(object());
}
