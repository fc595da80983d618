/*
 * Mirrors the object once at the start, then faces the main camera each update; without one, the
 * rotation stays.
 */
#include "weapons/LookAtCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

void LookAtCamera::OnStart() {
    transform().SetLocalScale(vec3(-1, 1, 1));
}

void LookAtCamera::OnUpdate() {
    if (Camera* cam = Camera::main()) transform().LookAt(cam->transform().position(), kWorldUp);
}
