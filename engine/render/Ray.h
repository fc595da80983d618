#pragma once
#include "engine/core/Math.h"

namespace engine {

/// A half line: origin and a unit direction.
struct Ray {
    vec3 origin{0};
    vec3 direction{0, 0, -1};
    vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
