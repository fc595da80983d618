// The inspector is a tool for people: a run it held and slowed replays, without it, to the same world.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "GameTypes.h"
#include "engine/Engine.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/inspector/Inspector.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/LoopIo.h"
#include "engine/platform/MainLoop.h"
#include "engine/render/RenderSystem.h"
#include "game/AutoplayBot.h"
#include "tests/game/WorldHash.h"

namespace {

using namespace engine;

// Plays one seeded game live with a bot and an open inspector while recording it, then feeds the
// recording to a second, freshly built game and compares the two. Both runs build the same
// fixture, so they share seed, store contents and starting scene. The frame count and the hash of
// world and store are carried out of the live run's scope for the comparison.
struct Game {
    Game() {
        Assets::Clear();  // data assets start from their authored values
        EngineOptions options;
        options.seed = 7;
        InitEngine(world, options);
        RegisterGameTypes();
        world.SetStore(&store);
        EXPECT_EQ(LoadBuildList(world), "");
        EXPECT_EQ(world.LoadSceneNow(world.buildList()[0], 0), "");
    }
    // The store is declared after the world and so is destroyed first; detaching it here keeps the
    // world from holding a dangling pointer while it is torn down.
    ~Game() { world.SetStore(nullptr); }
    World world;
    MemoryStore store;
};

TEST(InspectorReplay, ARunTheInspectorHeldAndSlowedReplaysToTheSameWorldWithoutIt) {
    char tmpl[] = "/tmp/slowfire-inspector-replay-XXXXXX";
    const int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string recording = tmpl;
    uint64_t live = 0;
    long stepped = 0;
    {
        // This scope ends the live world before the replay's fixture clears the shared assets.
        Game g;
        g.world.AddSystem(std::make_unique<AutoplayBot>(AutoplayBot::Mode::Play));
        Inspector inspector(g.world, *g.world.GetSystem<RenderSystem>());
        inspector.SetOpen(true);
        g.world.GetSystem<InputSystem>()->SetBackend(
            inspector.WrapInput(std::make_unique<ScriptedInput>(), false));
        LoopOptions lo;
        lo.recordPath = recording;
        loop::RunIo io;
        ASSERT_EQ(io.Open(g.world, lo), "");
        for (int pass = 0; pass < 900; ++pass) {
            if (pass == 200) inspector.Pause();
            // Each step lets a single frame through while paused, so these two passes still count.
            if (pass == 240 || pass == 250) inspector.Step();
            if (pass == 300) {
                inspector.Resume();
                inspector.SetSpeed(0.5f);
            }
            // Speed changes how much time a frame covers, not how many run: each pass from 300 on
            // still adds one to the index.
            if (pass == 600) inspector.SetSpeed(2);
            loop::Frame(io, g.world, &inspector, 1.0f / 60);
        }
        stepped = io.index;
        io.recorder.reset();  // written out
        live = gametest::HashWorld(g.world, g.store);
    }
    EXPECT_EQ(stepped, 900 - 100 + 2);  // passes 200 to 299 held the world but for the two steps
    // No bot and no inspector here, so the bot's play can only come from the recording.
    Game g;
    LoopOptions lo;
    lo.replayPath = recording;
    const LoopResult r = RunHeadless(g.world, lo);
    EXPECT_EQ(r.exitCode, 0) << r.error;
    EXPECT_EQ(r.framesRun, stepped);
    EXPECT_EQ(gametest::HashWorld(g.world, g.store), live);
    std::filesystem::remove(recording);
}

}  // namespace
