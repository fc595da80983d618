#pragma once
// Small headless worlds for the game's tests: the engine's null back ends, a memory store, the
// game's types registered, and helpers that build interface pieces in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedGame.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"

namespace gametest {

/// A headless world with a memory store; steps at 1/60 s.
class GameWorld : public ::testing::Test {
  protected:
    GameWorld() {
        engine::InitEngine(world, engine::EngineOptions{});
        world.SetStore(&store);
        world.CreateScene("main", 1);
    }
    ~GameWorld() override { world.SetStore(nullptr); }

    /// Runs frames of 1/60 s of real time.
    void Frames(int n) { world.Run(n); }
    /// Runs frames until `seconds` of game time have passed (at the current time scale).
    void GameSeconds(float seconds) {
        const float end = world.now + seconds;
        while (world.now < end)
            world.Step(1.0f / 60.0f);
    }

    engine::World world;
    engine::MemoryStore store;
};

/// Collects log lines while alive.
using LogCapture = LogLines;

/// A new object with one component, under parent when given.
template <class T>
T& Make(const std::string& name, engine::Transform* parent = nullptr) {
    return engine::Object::Create(name, parent).AddComponent<T>();
}

}  // namespace gametest
