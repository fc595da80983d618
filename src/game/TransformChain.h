#pragma once
// Questions about an object and the transforms above it, asked by the content checks that walk a
// level's built objects.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

/// Whether root is o itself or one of the objects above it.
inline bool IsUnder(const engine::Object& o, const engine::Object* root) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->object() == root) return true;
    return false;
}

/// Whether o and every object above it are active.
inline bool IsActiveChain(const engine::Object& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (!t->object().activeSelf()) return false;
    return true;
}

}  // namespace game
