/*
 * Common ground for the physics tests: a world with a physics system and a scene, helpers that
 * place objects with colliders, and two ways to advance time. The helpers return the new object or
 * collider, so a test can add a body or change fields before it steps or casts a ray.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {

/// Records every OnTriggerEnter it receives.
struct ContactLog : Component {
    std::vector<Ref<Collider>> others;
    void OnTriggerEnter(Collider& other) override { others.emplace_back(&other); }
};

/// A world with only the physics system and one scene.
class PhysicsTest : public ::testing::Test {
  protected:
    World world;
    PhysicsSystem& physics = world.AddSystem(std::make_unique<PhysicsSystem>());
    Scene& scene = world.CreateScene("test");

    // `pos` is a world position even with a parent: a child made at the parent's own position sits
    // exactly on it.
    Object& Make(const std::string& name, vec3 pos, Transform* parent = nullptr) {
        Object& o = Object::Create(name, parent);
        o.transform().SetPosition(pos);
        return o;
    }
    BoxCollider& Box(const std::string& name, vec3 pos, vec3 size, bool trigger = false) {
        Object& o = Make(name, pos);
        auto& c = o.AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    SphereCollider& Sphere(const std::string& name, vec3 pos, float radius, bool trigger = false) {
        Object& o = Make(name, pos);
        auto& c = o.AddComponent<SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    // `height` includes the round caps, so a capsule of height 3 ends 1.5 above its centre.
    CapsuleCollider& Capsule(const std::string& name, vec3 pos, float radius, float height) {
        Object& o = Make(name, pos);
        auto& c = o.AddComponent<CapsuleCollider>();
        c.radius = radius;
        c.height = height;
        return c;
    }
    /// Advances game time by whole physics steps (frames of one step each).
    void Steps(int n) { world.Run(n, World::kFixedDelta); }
    // Rounds to the nearest whole step; with steps of 0.02 s, one second is 50 steps.
    void Seconds(float s) { Steps(static_cast<int>(s / World::kFixedDelta + 0.5f)); }
};

}  // namespace engine::test
