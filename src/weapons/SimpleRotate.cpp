/*
 * Applies a fixed turn per update, not scaled by elapsed time.
 */
#include "weapons/SimpleRotate.h"

#include "engine/core/Transform.h"

using namespace engine;

void SimpleRotate::OnUpdate() {
    transform().Rotate(vec3(0.5f, 0.5f, 0.5f), Space::Self);
}
