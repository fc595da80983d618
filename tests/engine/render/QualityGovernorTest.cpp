#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualityGovernor.h"

using namespace engine;

namespace {

// Feeds `seconds` of frames whose time depends on the step the governor is at (a device), and
// counts the steps it took up and down. Frames of no time count as a millisecond of the run.
struct Steps {
    int ups = 0, downs = 0;
};
Steps Play(FrameGovernor& g, double seconds, const std::function<double(int step)>& frameMs) {
    Steps r;
    for (double t = 0; t < seconds * 1000;) {
        const int before = g.step();
        const double ms = frameMs(before);
        t += std::max(ms, 1.0);
        if (g.Frame(ms)) (g.step() > before ? r.downs : r.ups)++;
    }
    return r;
}

const int kLowest = int(FrameGovernor::Ladder().size()) - 1;

}  // namespace

TEST(FrameGovernor, LongFramesStepDownToTheLowestAndShortOnesClimbBack) {
    FrameGovernor g;
    // 20 fps whatever it draws: every step is tried on the way down, and it stays at the bottom.
    Steps r = Play(g, 20, [](int) { return 50.0; });
    EXPECT_EQ(g.step(), kLowest);
    EXPECT_TRUE(g.lowest());
    EXPECT_EQ(r.downs, kLowest);
    EXPECT_EQ(r.ups, 0);
    EXPECT_EQ(g.quality().renderScale, 0.5f);
    EXPECT_EQ(g.quality().shadows, 0);
    EXPECT_EQ(g.quality().msaaSamples, 0);
    // A device that keeps up at every step gets all of it back, one step at a time.
    r = Play(g, 60, [](int) { return 1000.0 / 60; });
    EXPECT_EQ(g.step(), 0);
    EXPECT_EQ(r.ups, kLowest);
    EXPECT_EQ(r.downs, 0);
}

TEST(FrameGovernor, WhatItDoesNotMoveFor) {
    struct Case {
        const char* what;
        std::function<double(int)> frameMs;
    };
    const Case cases[] = {
        {"frames within the budget", [](int) { return 1000.0 / 60; }},
        {"a 120 Hz display", [](int) { return 1000.0 / 120; }},
        // A scene load or a garbage collection now and then is no reason to draw worse.
        {"a long frame in every thirty",
         [n = 0](int) mutable { return ++n % 30 == 0 ? 150.0 : 1000.0 / 60; }},
        {"no time at all", [](int) { return 0.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameGovernor g;
        const Steps r = Play(g, 30, c.frameMs);
        EXPECT_EQ(g.step(), 0);
        EXPECT_EQ(r.downs, 0);
    }
}

TEST(FrameGovernor, AStepThatIsTooSlowIsTriedLessAndLessOften) {
    // The top step misses the budget, the next one keeps it: the governor settles one step down
    // and, over ten minutes, tries the top again a handful of times, not every few seconds.
    FrameGovernor g;
    const Steps r = Play(g, 600, [](int step) { return step == 0 ? 28.0 : 1000.0 / 60; });
    EXPECT_EQ(g.step(), 1);
    EXPECT_GE(r.ups, 3);
    EXPECT_LE(r.ups, 12);
    EXPECT_EQ(r.downs, r.ups + 1);
}

TEST(QualityGovernor, InjectedFrameTimesSetTheDrawingBufferAndShadowsNotTheScreen) {
    World world;
    world.CreateScene("test");
    RenderSystem& rs = world.AddSystem(std::make_unique<RenderSystem>());
    QualityGovernor& qg = world.AddSystem(std::make_unique<QualityGovernor>());
    Object& cam = Object::Create("cam");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    Material lit;
    Object& box = Object::Create("box");
    box.transform().SetPosition({0, 0, -5});  // in front of the camera
    box.AddComponent<MeshRenderer>().materials = {&lit};
    Screen::SetSize(780, 1688);

    qg.InjectFrameMs(60);
    for (int i = 0; i < 600 && !qg.governor().lowest(); ++i)
        world.Step(1.0f / 60);
    EXPECT_TRUE(qg.governor().lowest());
    EXPECT_EQ(rs.quality(), FrameGovernor::Ladder().back());
    EXPECT_EQ(Screen::width(), 780);
    EXPECT_EQ(Screen::height(), 1688);
    FrameData f;
    rs.Collect(f);
    EXPECT_EQ(f.quality.shadows, 0);
    EXPECT_EQ(f.shadow.size, 0);
    EXPECT_EQ(f.width, 780);
    EXPECT_EQ(CountFrame(f).shadowDraws, 0u);

    qg.InjectFrameMs(8);
    for (int i = 0; i < 6000 && qg.governor().step() > 0; ++i)
        world.Step(1.0f / 60);
    EXPECT_EQ(rs.quality(), FrameGovernor::Ladder().front());
    rs.Collect(f);
    EXPECT_EQ(f.quality.shadows, 2);
    EXPECT_EQ(f.shadow.size, rs.shadowMapSize());
    EXPECT_GT(CountFrame(f).shadowDraws, 0u);
    rs.quality().shadows = 1;  // the lowered step: the same ground, half the texels across
    rs.Collect(f);
    EXPECT_EQ(f.shadow.size, rs.shadowMapSize() / 2);
}
