/*
 * Applies a fixed local-space rotation step per update, with no time scaling.
 */
#include "weapons/SimpleRotate.h"

#include "engine/content/Types.h"
#include "engine/core/Transform.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SimpleRotate);

void SimpleRotate::OnUpdate() {
    transform().Rotate(vec3(0.5f, 0.5f, 0.5f), Space::Self);
}
