#include "app/App.h"

#include <cstdio>
#include <memory>

#include "GameTypes.h"
#include "app/MenuReadyProbe.h"
#include "engine/Engine.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/AutoplayBot.h"
#include "game/LevelNavMeshes.h"

namespace app {

using namespace engine;

namespace {

int BakeNavMeshes(World& world) {
    if (std::string err = LoadBuildList(world); !err.empty()) {
        std::fprintf(stderr, "slowfire: %s\n", err.c_str());
        return 1;
    }
    std::vector<std::string> report;
    std::vector<std::string> errors = LevelNavMeshes::BakeAll(world, report);
    for (auto& line : report)
        std::printf("%s\n", line.c_str());
    for (auto& e : errors)
        std::fprintf(stderr, "slowfire: %s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}

}  // namespace

int Run(const Options& o) {
    World world;
    EngineOptions eo;
    // Validation and baking open no window and play no sound.
    eo.headless = o.headless || o.validate || o.bakeNavMesh;
    eo.seed = o.seed;
    eo.contentRoot = o.content;
    InitEngine(world, eo);
    RegisterGameTypes();

    if (o.validate) {
        std::vector<std::string> errors = ValidateContent(world);
        for (auto& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        if (errors.empty()) std::printf("content is valid\n");
        return errors.empty() ? 0 : 1;
    }

    if (o.bakeNavMesh) return BakeNavMeshes(world);

    std::unique_ptr<KeyValueStore> store;
    if (!o.store.empty())
        store = std::make_unique<FileStore>(o.store);
    else if (o.headless)
        store = std::make_unique<MemoryStore>();
    else
        store = std::make_unique<FileStore>(FileStore::DefaultPath());
    world.SetStore(store.get());
    // Analytics lines go beside the store file; without one they stay in memory.
    if (auto* fs = dynamic_cast<FileStore*>(store.get()))
        world.GetSystem<PlatformSystem>()->SetAnalytics(std::make_unique<FileAnalytics>(fs->folder()));

    if (std::string err = LoadBuildList(world); !err.empty()) {
        std::fprintf(stderr, "slowfire: %s\n", err.c_str());
        return 1;
    }
    if (world.buildList().empty()) {
        std::fprintf(stderr, "slowfire: the build list has no scenes\n");
        return 1;
    }
    if (std::string err = world.LoadSceneNow(world.buildList()[0], 0); !err.empty()) {
        std::fprintf(stderr, "slowfire: %s\n", err.c_str());
        return 1;
    }
    if (o.timeToMenu) world.AddSystem(std::make_unique<MenuReadyProbe>());
    if (!o.autoplay.empty() && o.replay.empty())
        world.AddSystem(std::make_unique<AutoplayBot>(o.autoplay == "idle" ? AutoplayBot::Mode::Idle
                                                                           : AutoplayBot::Mode::Play));
    LoopOptions lo;
    lo.frames = o.frames;
    lo.screenshotPath = o.screenshot;
    lo.recordPath = o.record;
    lo.replayPath = o.replay;
    RenderSystem& render = *world.GetSystem<RenderSystem>();
    LoopResult r = o.headless ? RunHeadless(world, render, lo) : RunDesktop(world, render, lo);
    if (r.exitCode) std::fprintf(stderr, "slowfire: %s\n", r.error.c_str());
    world.SetStore(nullptr);
    return r.exitCode;
}

}  // namespace app
