#include "enemies/DropOnDeath.h"

#include <cmath>

#include "enemies/EnemyBasic.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "ui/SoundBoard.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(DropOnDeath);

void DropOnDeath::Describe(Fields<DropOnDeath>& f) {
    f.Field("mass", &DropOnDeath::mass);
    f.Field("fallSoundDelay", &DropOnDeath::fallSoundDelay);
}

void DropOnDeath::OnStart() {
    owner_ = GetComponentInParent<EnemyBasic>(true);
}

void DropOnDeath::OnUpdate() {
    if (dropped_ || !owner_ || owner_->alive) return;
    dropped_ = true;
    // Out of the hand, keeping where it is in the world, into the level scene it belongs to.
    const vec3 p = transform().position();
    const quat q = transform().rotation();
    const vec3 s = transform().lossyScale();
    transform().SetParent(nullptr);
    transform().SetPosition(p);
    transform().SetRotation(q);
    transform().SetLocalScale(s);
    auto& box = object().AddComponent<BoxCollider>();
    box.size = vec3(1);
    auto& rb = object().AddComponent<Rigidbody>();
    rb.mass = mass;
    // A toss of its own, from where it falls: the game's seeded random sequence stays the game's.
    const float a = std::sin(p.x * 12.9898f + p.z * 78.233f) * 43758.5453f;
    const float u = a - std::floor(a) - 0.5f;
    rb.SetVelocity(vec3(u * 2, 1.5f, -u * 1.5f));
    rb.SetAngularVelocity(vec3(6 * u, -5 * u, 3));
    StartRoutine(FallSound());
}

Routine DropOnDeath::FallSound() {
    co_await Seconds(fallSoundDelay);
    SoundBoard::Play("body_fall");
}
