#pragma once
#include "engine/core/Object.h"

namespace app {

/// Whether a screen's object is alive and shown: a screen is open exactly when its object is
/// active in the hierarchy.
inline bool IsOpen(const engine::Object* o) {
    return o && o->IsAlive() && o->activeInHierarchy();
}

}  // namespace app
