/*
 * Runs on two clocks: turning is scaled by frame time, while walking has no time factor and so
 * depends on the physics step length. With "Vertical" at 1 and speed 0.05, each step adds 0.05
 * along local x.
 */
#include "weapons/MoveAndShoot.h"

#include "engine/content/Types.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(MoveAndShoot);

void MoveAndShoot::Describe(Fields<MoveAndShoot>& f) {
    f.Field("speed", &MoveAndShoot::speed);
    f.Field("speedRot", &MoveAndShoot::speedRot);
}

void MoveAndShoot::OnUpdate() {
    transform().Rotate(kWorldUp, Input::GetAxis("Mouse X") * Time::delta() * speedRot, Space::Self);
}

void MoveAndShoot::OnFixedUpdate() {
    transform().Translate(vec3(Input::GetAxis("Vertical") * speed, 0, -Input::GetAxis("Horizontal") * speed),
                          Space::Self);
}
