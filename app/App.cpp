#include "app/App.h"

#include <cstdio>
#include <memory>

#include "GameTypes.h"
#include "analytics/GameplayAnalytics.h"
#include "app/BattleClock.h"
#include "app/LevelRun.h"
#include "app/LevelStart.h"
#include "app/MenuReadyProbe.h"
#include "app/PinCloseUp.h"
#include "app/RangeRun.h"
#include "app/ReviewShots.h"
#include "engine/Engine.h"
#include "engine/content/Content.h"
#include "engine/core/FileIo.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/QualityGovernor.h"
#include "engine/render/RenderSystem.h"
#include "game/AutoplayBot.h"
#include "game/LevelNavMeshes.h"
#include "game/RangeTour.h"

#ifdef SLOWFIRE_DESIGNER_TOOLS
#include "app/DesignerTools.h"
#endif
#ifdef __EMSCRIPTEN__
#include "app/WebProbe.h"
#include "engine/platform/WebAnalytics.h"
#include "engine/platform/WebPage.h"
#include "engine/platform/WebStore.h"
#endif

namespace app {

using namespace engine;

namespace {

#ifndef __EMSCRIPTEN__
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
#endif

// What a run keeps alive; on the web it outlives Run, since the page goes on after main returns.
struct Session {
    World world;
    // Members are destroyed in reverse order, so the store goes before the world that points to
    // it.
    std::unique_ptr<KeyValueStore> store;
};

// The count of level starts only grows: a store set aside keeps it where it can be read.
std::vector<std::string> CarriedCounts() {
    return {CustomAnalytics::GameplayAnalytics::gamesPlayedSaveName};
}

// Gives back exit code 1, so a caller can report and leave in one statement.
int Fails(const std::string& error) {
    std::fprintf(stderr, "slowfire: %s\n", error.c_str());
#ifdef __EMSCRIPTEN__
    WebPage::ShowError(error);
#endif
    return 1;
}

}  // namespace

#ifndef __EMSCRIPTEN__
std::unique_ptr<KeyValueStore> OpenStore(const Options& o) {
    FileStoreOptions fo;
    fo.carriedCounts = CarriedCounts();
    if (!o.store.empty()) return std::make_unique<FileStore>(o.store, fo);
    // --level makes up a record, and content reloaded under a running game is a designer's
    // experiment: in memory, never over the player's own store.
    if (o.headless || o.startWorld >= 0 || o.watchContent) return std::make_unique<MemoryStore>();
    return std::make_unique<FileStore>(FileStore::DefaultPath(), fo);
}
#endif

int Run(const Options& o) {
    FileIo::IgnoreFileSizeSignal();
    auto session = std::make_unique<Session>();
    World& world = session->world;
    EngineOptions eo;
    // Validation and baking open no window and play no sound.
    eo.headless = o.headless || o.validate || o.bakeNavMesh;
    // Only a person at the window may have the browser started; a replay or a bot run records it.
    eo.startsPrograms = !eo.headless && o.replay.empty() && o.autoplay.empty();
    eo.seed = o.seed;
    eo.contentRoot = o.content;
    InitEngine(world, eo);
    RegisterGameTypes();

#ifdef __EMSCRIPTEN__
    // The content checks and the navmesh baker are the desktop build's tools: the page ships
    // content they have already passed, and leaves their code out.
    if (o.validate || o.bakeNavMesh) return Fails("--validate and --bake-navmesh are desktop tools");
#else
    if (o.validate) {
        std::vector<std::string> errors = ValidateContent(world);
        for (auto& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        if (errors.empty()) std::printf("content is valid\n");
        return errors.empty() ? 0 : 1;
    }

    if (o.bakeNavMesh) return BakeNavMeshes(world);
#endif

    std::unique_ptr<KeyValueStore>& store = session->store;
#ifdef __EMSCRIPTEN__
    // The page keeps the record and the analytics lines in the browser's storage; a headless run
    // (the speed check under Node) keeps them in memory. No file store is built in.
    if (!o.headless) {
        auto web = std::make_unique<WebStore>(StorageArea::Local(), "slowfire.store", CarriedCounts());
        world.GetSystem<PlatformSystem>()->SetAnalytics(std::make_unique<WebAnalytics>(web->area()));
        store = std::move(web);
    } else {
        if (!o.store.empty()) return Fails("--store is not part of the web build");
        store = std::make_unique<MemoryStore>();
    }
    world.SetStore(store.get());
#else
    store = OpenStore(o);
    world.SetStore(store.get());
    // Analytics lines go beside the store file; without one they stay in memory.
    if (auto* fs = dynamic_cast<FileStore*>(store.get()))
        world.GetSystem<PlatformSystem>()->SetAnalytics(std::make_unique<FileAnalytics>(fs->folder()));
#endif

#ifdef SLOWFIRE_DESIGNER_TOOLS
    // Tools for people at a window: a headless run never has them, so it plays the same. They
    // start before the first scene, to know what every scene is built from.
    std::unique_ptr<DesignerTools> tools;
    if (!o.headless) tools = StartDesignerTools(world, *world.GetSystem<RenderSystem>(), o);
#endif
    if (std::string err = LoadBuildList(world); !err.empty()) return Fails(err);
    if (world.buildList().empty()) return Fails("the build list has no scenes");
    if (std::string err = world.LoadSceneNow(world.buildList()[0], 0); !err.empty()) return Fails(err);
    if (o.startWorld >= 0)
        if (std::string err = PresetStoreAtLevel(*store, o.startWorld, o.startLevel, o.weapon); !err.empty())
            return Fails(err);
    if (o.timeToMenu) world.AddSystem(std::make_unique<MenuReadyProbe>());
    if (o.battleClock) world.AddSystem(std::make_unique<BattleClock>(o.levels));
    if (o.autoplay == "range" && o.replay.empty())
        world.AddSystem(std::make_unique<RangeTour>());
    else if (!o.autoplay.empty() && o.replay.empty())
        world.AddSystem(std::make_unique<AutoplayBot>(o.autoplay == "idle"    ? AutoplayBot::Mode::Idle
                                                      : o.autoplay == "human" ? AutoplayBot::Mode::Human
                                                                              : AutoplayBot::Mode::Play,
                                                      o.seed));
    if (!o.result.empty()) {
        // Found out now rather than at the end of the first level.
        if (File f = File::Open(o.result, FileMode::Append); !f) return Fails("--result: " + f.error());
        world.AddSystem(std::make_unique<LevelRun>(o.result, o.levels));
        world.AddSystem(std::make_unique<RangeRun>(o.result));
    }
    // After every system that reads the camera in its layout (the bot aims by it): the close-up
    // moves the camera for the picture alone.
    if (o.closeupPin) world.AddSystem(std::make_unique<PinCloseUp>());
    ReviewShots* review = nullptr;
    if (!o.screenshots.empty()) {
        if (std::string err = ReviewShots::Prepare(o.screenshots); !err.empty()) return Fails(err);
        review = &world.AddSystem(std::make_unique<ReviewShots>(o));
        if (std::string err = review->Write(0); !err.empty()) return Fails(err);
    }
    LoopOptions lo;
    lo.frames = o.frames;
    lo.screenshotPath = o.screenshot;
    lo.screenshotsDir = o.screenshots;
    lo.screenshotEvery = o.screenshotEvery;
    lo.recordPath = o.record;
    lo.replayPath = o.replay;
    RenderSystem& render = *world.GetSystem<RenderSystem>();
#ifdef __EMSCRIPTEN__
    if (!o.headless) {
        world.AddSystem(std::make_unique<WebProbe>());
        // A phone's GPU sets the resolution and shadows the game can afford: last in the frame.
        world.AddSystem(std::make_unique<QualityGovernor>());
        LoopResult r = RunWeb(world, render, lo);
        if (r.exitCode) return Fails(r.error);
        session.release();  // the browser runs the frames from here on
        return 0;
    }
#endif
#ifdef __EMSCRIPTEN__
    LoopResult r = RunHeadless(world, render, lo);
#else
#ifdef SLOWFIRE_DESIGNER_TOOLS
    if (tools) lo.control = tools->control();
#endif
    LoopResult r = o.headless ? RunHeadless(world, render, lo) : RunDesktop(world, render, lo);
#endif
    if (review)
        if (std::string err = review->Write(r.framesRun); !err.empty() && !r.exitCode)
            r = {1, r.framesRun, err};
    if (r.exitCode) std::fprintf(stderr, "slowfire: %s\n", r.error.c_str());
    world.SetStore(nullptr);
    return r.exitCode;
}

}  // namespace app
