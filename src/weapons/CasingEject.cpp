#include "weapons/CasingEject.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

void CasingEject::OnStart() {
    auto* rb = GetComponent<Rigidbody>();
    if (!rb) return;
    const vec3 out = transform().forward() * speed + kWorldUp * (speed * 0.6f);
    rb->SetVelocity(out);
    rb->SetAngularVelocity(vec3(Random::Range(-20.0f, 20.0f), Random::Range(-20.0f, 20.0f), 0));
}
