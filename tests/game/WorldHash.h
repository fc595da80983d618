/*
 * Folds raw bytes into one running 64-bit value, each object's name, then position, then rotation,
 * and the record last. The order of the objects therefore counts, and floats are compared bit by
 * bit: 0.0 and -0.0 give different numbers.
 */
#pragma once
// One number for a world's state: every live object's name and placement, and the saved record.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"

namespace gametest {

inline uint64_t Mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;  // FNV-1a
    return h;
}

inline uint64_t HashWorld(const engine::World& world, const engine::KeyValueStore& store) {
    uint64_t h = 1469598103934665603ull;
    for (engine::Object* o : world.objects()) {
        // The world's list can still hold objects that are no longer alive; they must not change
        // the number.
        if (!o->IsAlive()) continue;
        h = Mix(h, o->name().data(), o->name().size());
        const engine::vec3 p = o->transform().position();
        const engine::quat q = o->transform().rotation();
        h = Mix(h, &p, sizeof p);
        h = Mix(h, &q, sizeof q);
    }
    const std::string record = store.GetString("GameData", "");
    return Mix(h, record.data(), record.size());
}

}  // namespace gametest
