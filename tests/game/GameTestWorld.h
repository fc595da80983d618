#pragma once
// Headless worlds put together like the app's: the engine's null back ends, the game's types, a
// memory store and the memory analytics client. Scenes come from the shipped build list; a small
// fixture level can take a level's build index.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "GameTypes.h"
#include "ShippedGame.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlatformSystem.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "player/AnimatorLogic.h"
#include "player/PlayerController.h"
#include "save/SaveData.h"
#include "save/SaveManager.h"

namespace flowtest {

/// The small level of tests/fixtures/game/flow: a player rig over the shipped animators, a level
/// controller and three battle-zone sets (3, 2 and 1 waves) with doors and timed objects.
inline std::string FixtureLevel() {
    return std::string(SLOWFIRE_FIXTURES_DIR) + "/game/flow/level.json";
}

using gametest::FreshAssets;
using gametest::LogLines;

class FlowWorld : public gametest::ShippedGameWorld {
  protected:
    /// The shipped build list; `levels` (when given) replace the level scenes from index 2 on.
    void UseBuildList(const std::vector<std::string>& levels = {}) {
        ASSERT_EQ(engine::LoadBuildList(world), "");
        if (levels.empty()) return;
        std::vector<std::string> list = world.buildList();
        list.resize(2);
        list.insert(list.end(), levels.begin(), levels.end());
        world.SetBuildList(list);
    }

    /// Opens the scene of a build index (0 start-up, 1 main) and steps until the director exists.
    void Open(int buildIndex) {
        ASSERT_EQ(world.LoadSceneNow(world.buildList().at(static_cast<size_t>(buildIndex)), buildIndex), "");
        ASSERT_TRUE(StepUntil([] { return bool(GameCore::instance); }));
    }

    /// Steps until the director has a level scene loaded and prepared (the mask has cleared).
    void WaitForLevel() {
        ASSERT_TRUE(StepUntil([] {
            return GameCore::instance && GameController::instance && !GameCore::instance->IsLoadInProgress();
        }));
    }

    /// Opens the game at `buildIndex`, waits for the level and starts it as the start button does.
    void OpenAndStart(int buildIndex) {
        ASSERT_NO_FATAL_FAILURE(Open(buildIndex));
        ASSERT_NO_FATAL_FAILURE(WaitForLevel());
        core().ActivateGameLevel();
        Frames(2);
    }

    /// The shipped main scene over the fixture level (build index 2), opened at `startIndex`; the
    /// first level row plays variant `variant` with run number `run` (the shipped run track has
    /// one track per level row, far fewer than 90, so with 90 to 99 no run event fires by itself).
    void OpenOverFixtureLevel(int variant, int run = 99, int startIndex = 1) {
        UseBuildList({FixtureLevel()});
        ASSERT_NO_FATAL_FAILURE(Open(startIndex));
        core().worlds[0].levels[0].enemyPoolID = variant;
        core().worlds[0].levels[0].animationTriggerPoint = run;
        ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    }

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.Step(kFrame);
        }
        return done();
    }

    GameCore& core() { return *GameCore::instance; }
    PlayerData& data() { return *GameCore::instance->playerData; }
    GameController& level() { return *GameController::instance; }
    template <class T>
    T* Get(const std::string& name) const {
        engine::Object* o = Named(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    const std::vector<engine::MemoryAnalytics::Event>& Events() {
        return dynamic_cast<engine::MemoryAnalytics&>(world.GetSystem<engine::PlatformSystem>()->analytics())
            .events();
    }
    int CountEvents(const std::string& name) {
        int n = 0;
        for (auto& e : Events())
            n += e.name == name;
        return n;
    }
};

/// Parameters of an event, to compare with an expected list.
using Params = engine::AnalyticsParams;

}  // namespace flowtest
