/*
 * Leaves one mark on the ground under an effect, once, at its start. A ray straight down gives the
 * candidate surfaces, OnEnemy rules out bodies, and the accepted hit point alone decides the
 * mark's turn and size, so the same spot gives the same mark.
 */
#include "weapons/DecalDrop.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(DecalDrop);

void DecalDrop::Describe(Fields<DecalDrop>& f) {
    f.Field("decal", &DecalDrop::decal);
    f.Field("maxDistance", &DecalDrop::maxDistance);
    f.Field("minScale", &DecalDrop::minScale);
    f.Field("maxScale", &DecalDrop::maxScale);
}

namespace {

// The root's tag is tested as well, so a collider on an untagged limb still counts as part of the
// enemy.
bool OnEnemy(const Collider& c) {
    const Object& o = c.object();
    return o.CompareTag("Enemy") || o.transform().root()->object().CompareTag("Enemy");
}

// Decoration must not draw from the game's seeded sequence: a spin from the position instead.
float SpinFrom(vec3 p) {
    const float h = std::sin(glm::dot(p, vec3(12.9898f, 78.233f, 37.719f))) * 43758.5453f;
    // Subtracting the floor keeps the fraction positive for negative values too: -0.25 becomes
    // 0.75, a turn of 270 degrees.
    return (h - std::floor(h)) * 360.0f;
}

}  // namespace

void DecalDrop::OnStart() {
    if (!decal) return;
    const vec3 from = transform().position();
    for (const RaycastHit& hit : Physics::RaycastAll(from, -kWorldUp, maxDistance)) {
        if (!hit.collider || OnEnemy(*hit.collider)) continue;
        const float spin = SpinFrom(hit.point);
        const float t = spin / 360.0f;
        // The cross product below needs a vector that is not parallel to the normal, so a surface
        // facing along x uses z instead.
        const vec3 side = std::abs(hit.normal.x) < 0.9f ? vec3(1, 0, 0) : vec3(0, 0, 1);
        const quat rot = LookRotation(glm::normalize(glm::cross(side, hit.normal)), hit.normal) *
                         glm::angleAxis(glm::radians(spin), vec3(0, 1, 0));
        // The 0.01 lift along the normal keeps the mark from flickering against the surface.
        if (Object* o = Instantiate(decal, hit.point + hit.normal * 0.01f, rot)) {
            // Size follows the turn: with the default scales, a spin of 90 degrees gives t = 0.25
            // and a scale of 0.9.
            const float s = minScale + (maxScale - minScale) * t;
            o->transform().SetLocalScale(o->transform().localScale() * s);
        }
        return;
    }
}
