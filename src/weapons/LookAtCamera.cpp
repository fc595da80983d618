/*
 * Start replaces the whole local scale with (-1, 1, 1), dropping any authored size; frames without
 * a main camera keep the last rotation.
 */
#include "weapons/LookAtCamera.h"

#include "engine/content/Types.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(LookAtCamera);

void LookAtCamera::OnStart() {
    transform().SetLocalScale(vec3(-1, 1, 1));
}

void LookAtCamera::OnUpdate() {
    if (Camera* cam = Camera::main()) transform().LookAt(cam->transform().position(), kWorldUp);
}
