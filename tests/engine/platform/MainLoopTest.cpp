#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainLoop.h"

namespace engine {
namespace {

class QuitAt : public Component {
  public:
    long at = 0;
    long updates = 0;
    float lastDt = 0;
    void OnUpdate() override {
        lastDt = Time::unscaledDelta();
        // The count rises before the comparison, so at = 4 quits inside the fourth update. With at
        // left at 0 the first comparison is 1 against 0, and the game doesn't quit here.
        if (++updates == at) Application::Quit();
    }
};

TEST(MainLoop, HeadlessRunsAtTheFixedStepUntilTheGameQuits) {
    World world;
    InitEngine(world, EngineOptions{});
    world.CreateScene("loop");
    auto& q = Object::Create("q").AddComponent<QuitAt>();
    q.at = 4;
    LoopOptions o;  // no frame count: until the game quits
    o.fixedDt = 0.05f;
    LoopResult r = RunHeadless(world, o);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.framesRun, 4);  // the quitting frame finishes, then the loop ends
    EXPECT_EQ(q.updates, 4);
    EXPECT_FLOAT_EQ(q.lastDt, 0.05f);
}

TEST(MainLoop, HeadlessErrorsAreOneLineAndExitNonZero) {
    World world;
    InitEngine(world, EngineOptions{});
    LoopOptions shot;
    shot.frames = 1;
    shot.screenshotPath = "out.png";
    LoopResult r = RunHeadless(world, shot);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.error.find("--screenshot"), std::string::npos);

    std::string written;
    r = RunHeadless(world, shot, [&written](const std::string& p) {
        written = p;
        return std::string();
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(written, "out.png");

    // Review pictures need the window even where a writer is at hand.
    LoopOptions review;
    review.screenshotsDir = "shots";
    r = RunHeadless(world, review, [](const std::string&) { return std::string(); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.error.find("--screenshots needs the window"), std::string::npos) << r.error;

    LoopOptions replay;
    replay.replayPath = "/nonexistent/run.jsonl";
    r = RunHeadless(world, replay);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(
        r.error,
        "/nonexistent/run.jsonl: cannot read the input recording: cannot open the file (No such file or "
        "directory)");
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

// Broken content met in play, as a template copy that fails or a scene that will not load reports it.
class BreaksAt : public Component {
  public:
    long at = 0;
    long updates = 0;
    void OnUpdate() override {
        if (++updates == at) World::current().ReportContentFault("templates/x.json: /object: broken");
    }
};

TEST(MainLoop, ContentFoundBrokenInPlayEndsAHeadlessRunWithItsError) {
    World world;
    InitEngine(world, EngineOptions{});
    world.CreateScene("loop");
    auto& b = Object::Create("b").AddComponent<BreaksAt>();
    b.at = 3;
    LoopOptions o;  // until the game quits, which it never would
    LoopResult r = RunHeadless(world, o);
    EXPECT_EQ(r.exitCode, 1);
    // The frame that reports the fault is counted, as the quitting frame is: updates 1 and 2 pass,
    // the third reports, and the run stops at 3.
    EXPECT_EQ(r.framesRun, 3);
    EXPECT_EQ(r.error, "templates/x.json: /object: broken");
}

}  // namespace
}  // namespace engine
