#include "weapons/CasingEject.h"

#include "engine/content/Types.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "ui/SoundBoard.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(CasingEject);

void CasingEject::OnStart() {
    auto* rb = GetComponent<Rigidbody>();
    if (!rb) return;
    const vec3 out = transform().forward() * speed + kWorldUp * (speed * 0.6f);
    rb->SetVelocity(out);
    // One draw per statement: the order of a call's arguments differs between compilers.
    const float spinY = Random::Range(-20.0f, 20.0f);
    const float spinX = Random::Range(-20.0f, 20.0f);
    rb->SetAngularVelocity(vec3(spinX, spinY, 0));
    StartRoutine(Tink());
}

Routine CasingEject::Tink() {
    // About when a casing thrown from chest height meets the street.
    co_await Seconds(landingDelay);
    SoundBoard::Play("casing");
}
