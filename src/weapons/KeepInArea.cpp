/*
 * Clamps the object's ground position once the frame's updates are over, leaving its height alone.
 */
#include "weapons/KeepInArea.h"

#include "engine/content/Types.h"
#include "engine/core/Transform.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(KeepInArea);

void KeepInArea::Describe(Fields<KeepInArea>& f) {
    f.Field("min", &KeepInArea::min);
    f.Field("max", &KeepInArea::max);
}

void KeepInArea::OnLateUpdate() {
    const vec3 p = transform().position();
    // The rectangle's y bounds limit world z: by default (12, 3, -4) becomes (10, 3, -4).
    const vec3 kept(glm::clamp(p.x, min.x, max.x), p.y, glm::clamp(p.z, min.y, max.y));
    if (kept != p) transform().SetPosition(kept);
}
