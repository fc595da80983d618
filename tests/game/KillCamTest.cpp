// The final kill's replay is presentation only: the first level won with it drawn gives the same
// result line, saved record, analytics and game clock as the same level won headless, where it
// never runs; and what it draws is the level's bodies from its own camera, over the hidden win
// screen, which then comes in over its last picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "app/LevelRun.h"
#include "app/ScreenOpen.h"
#include "engine/Engine.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/FileIo.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/AutoplayBot.h"
#include "ui/FinishMenu.h"
#include "ui/KillCam.h"
#include "ui/MainMenu.h"
#include "ui/UIController.h"

namespace {

using engine::FrameData;

// A back end that draws nothing but sees every frame, as a window's would: with it the render
// system collects frames, so the replay records and plays as it does on a screen.
class Seen final : public engine::Renderer {
  public:
    int replayFrames = 0;        // the overlay hidden, the replay's own bars over it
    int replayBodies = 0;        // of those, frames that drew bodies (skinned meshes)
    int replayAwayFromLive = 0;  // of those, frames seen from elsewhere than the live camera
    int backdropFrames = 0;      // the win screen fully in, still over a replayed picture
    void Draw(const FrameData& f) override {
        // Once the level is gone there is no live camera to be seen from at all.
        const engine::Camera* live = engine::Camera::main();
        const bool replayed =
            !f.views.empty() &&
            (!live || glm::distance(f.views[0].position, live->transform().position()) > 1.0f);
        if (f.overlayAlpha == 0 && !f.cover.vertices.empty()) {
            ++replayFrames;
            bool bodies = false;
            for (const engine::MeshDraw& d : f.meshes)
                bodies = bodies || d.jointCount > 0;
            replayBodies += bodies;
            replayAwayFromLive += replayed;
        }
        backdropFrames += f.overlayAlpha == 1 && f.cover.vertices.empty() && replayed && WinOpen();
    }
    bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
    const char* name() const override { return "seen"; }
    static bool WinOpen() {
        UIController* ui = UIController::instance.get();
        return ui && app::IsOpen(ui->finishMenu ? &ui->finishMenu->object() : nullptr);
    }
};

struct Played {
    std::string result;  // the level's result line
    std::string record;  // the saved record once the win screen was left
    std::vector<engine::MemoryAnalytics::Event> events;
    float clockAtWin = -1;  // the game clock as the win screen opened
    int replays = 0;
    Seen seen;
};

// Plays the first level with the bot from a fresh store, through its win screen, to the main menu.
void Play(bool drawn, Played& out) {
    engine::Assets::Clear();
    engine::World world;
    engine::EngineOptions options;
    options.seed = 5;
    engine::InitEngine(world, options);
    RegisterGameTypes();
    if (drawn) {
        auto seen = std::make_unique<Seen>();
        Seen* s = seen.get();
        world.AddSystem(std::make_unique<engine::RenderSystem>(nullptr, std::move(seen)));
        (void)s;
    }
    engine::MemoryStore store;
    world.SetStore(&store);
    ASSERT_EQ(engine::LoadBuildList(world), "");
    ASSERT_EQ(world.LoadSceneNow(world.buildList()[0], 0), "");
    world.AddSystem(std::make_unique<AutoplayBot>(AutoplayBot::Mode::Play));
    const std::string resultPath = ::testing::TempDir() + "/killcam-" + std::to_string(::getpid()) +
                                   (drawn ? "-drawn" : "-headless") + ".jsonl";
    std::remove(resultPath.c_str());
    world.AddSystem(std::make_unique<app::LevelRun>(resultPath, 2));
    bool won = false;
    for (int i = 0; i < 12000; ++i) {
        world.Step(1.0f / 60);
        UIController* ui = UIController::instance.get();
        ASSERT_NE(ui, nullptr);
        const bool winOpen = Seen::WinOpen();
        if (winOpen && !won) out.clockAtWin = engine::Time::now();
        won = won || winOpen;
        if (won && !winOpen && app::IsOpen(&ui->mainMenu->object())) break;
    }
    ASSERT_TRUE(won) << "the bot did not win the first level";
    ASSERT_TRUE(engine::FileIo::Read(resultPath, out.result)) << resultPath;
    std::remove(resultPath.c_str());
    out.record = store.GetString("GameData").value_or("");
    out.events =
        dynamic_cast<engine::MemoryAnalytics&>(world.GetSystem<engine::PlatformSystem>()->analytics())
            .events();
    out.replays = KillCam::instance ? KillCam::instance->replays() : -1;
    if (drawn) {
        Seen* s = dynamic_cast<Seen*>(&world.GetSystem<engine::RenderSystem>()->renderer());
        ASSERT_NE(s, nullptr);
        out.seen = *s;
    }
    world.SetStore(nullptr);
}

TEST(KillCam, TheFinalKillIsReplayedOverTheWinScreenAndChangesNothingOfTheRun) {
    Played headless, drawn;
    ASSERT_NO_FATAL_FAILURE(Play(false, headless));
    ASSERT_NO_FATAL_FAILURE(Play(true, drawn));

    EXPECT_EQ(headless.replays, 0) << "nothing is drawn headless: nothing is kept or played";
    EXPECT_EQ(drawn.replays, 1);
    // Seconds of it at 60 frames a second, the bodies in them, and from a camera of its own.
    EXPECT_GT(drawn.seen.replayFrames, 90);
    EXPECT_EQ(drawn.seen.replayBodies, drawn.seen.replayFrames);
    EXPECT_EQ(drawn.seen.replayAwayFromLive, drawn.seen.replayFrames);
    EXPECT_GT(drawn.seen.backdropFrames, 0) << "the win screen came in over the replay's last picture";

    EXPECT_EQ(drawn.result, headless.result);
    EXPECT_EQ(drawn.record, headless.record);
    EXPECT_FALSE(drawn.record.empty());
    EXPECT_EQ(drawn.events, headless.events);
    EXPECT_EQ(drawn.clockAtWin, headless.clockAtWin) << "the game clock is the run's";
}

}  // namespace
