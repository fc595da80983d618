#pragma once
// What every test that runs the shipped game needs: a headless world put together like the app's
// (null back ends, the game's types, a memory store), data assets fresh on both sides, the saved
// record read back, and the log lines of the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTypes.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Assets.h"
#include "engine/content/Types.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "game/GameController.h"
#include "player/AnimatorLogic.h"
#include "player/PlayerController.h"
#include "save/SaveData.h"
#include "save/SaveManager.h"

namespace gametest {

/// Forgets the data assets on both sides of a test, so each starts from the authored values.
struct FreshAssets {
    FreshAssets() { engine::Assets::Clear(); }
    ~FreshAssets() { engine::Assets::Clear(); }
};

/// Collects log lines while alive.
class LogLines {
  public:
    LogLines() {
        previous_ =
            engine::Log::SetSink([this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogLines() { engine::Log::SetSink(previous_); }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines)
            n += l == line;
        return n;
    }
    /// Lines that contain part.
    int Containing(const std::string& part) const {
        int n = 0;
        for (auto& l : lines)
            n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

  private:
    engine::Log::Sink previous_;
};

/// The record under "GameData", parsed; fails the test when there is none or it does not read.
inline SaveData StoredRecord(const engine::KeyValueStore& store) {
    SaveData d;
    auto text = store.GetString(SaveManager::kSaveKey);
    EXPECT_TRUE(text.has_value());
    if (text) {
        EXPECT_TRUE(SaveData::FromJson(*text, d).exact()) << *text;
    }
    return d;
}

/// A headless world with every engine and game type, a memory store and a 1080 x 2340 screen.
class ShippedGameWorld : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    ShippedGameWorld() {
        engine::Screen::SetSize(1080, 2340);
        engine::EngineOptions o;
        o.headless = true;
        o.seed = 7;
        engine::InitEngine(world, o);
        RegisterGameTypes();
        world.SetStore(&store);
    }
    ~ShippedGameWorld() override {
        world.SetStore(nullptr);
        engine::Screen::SetSize(1080, 2340);
    }

    SaveData Stored() { return StoredRecord(store); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kFrame);
    }
    /// Steps until `seconds` of game time have passed at the current time scale.
    void GameSeconds(float seconds) {
        const float end = engine::Time::now() + seconds;
        while (engine::Time::now() < end)
            world.Step(kFrame);
    }

    PlayerController& player() { return *GameController::instance->player; }
    AnimatorLogic& logic() { return *AnimatorLogic::Current; }

    /// Calls a run-track event by name, as the run animation's events do.
    void Event(const char* name, const engine::ActionArg& arg = {}) {
        ASSERT_TRUE(AnimatorLogic::Current) << name;
        EXPECT_TRUE(engine::Types::Invoke(*AnimatorLogic::Current, name, arg)) << name;
    }

    /// The first live object with this name.
    engine::Object* Named(const std::string& name) const {
        for (engine::Object* o : world.objects())
            if (o->IsAlive() && o->name() == name) return o;
        return nullptr;
    }

    /// The null audio back end's "play" calls of this clip.
    int Plays(const std::string& clip) {
        int n = 0;
        for (auto& c : world.GetSystem<engine::AudioSystem>()->null()->CallsStartingWith("play "))
            n += c.find("clip=" + clip + " ") != std::string::npos;
        return n;
    }

    FreshAssets fresh;
    engine::MemoryStore store;
    engine::World world;
};

}  // namespace gametest
