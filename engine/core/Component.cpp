#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_ && object_->IsAlive()) object_->world().Refresh(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && IsAlive();
}

void Component::StartRoutine(Routine routine) {
    object_->world().routines().Start(*object_, std::move(routine));
}

void Component::StopAllRoutines() {
    object_->world().routines().StopAll(*object_);
}

}  // namespace engine
