#include <gtest/gtest.h>

#include "HubFixture.h"
#include "engine/platform/Application.h"
#include "ui/PauseScreen.h"
#include "ui/UIVersion.h"

namespace {

using namespace engine;
using gametest::Hub;

class UiDarkMask : public Hub {
  protected:
    void SetUp() override {
        LoadHub();
        Frames(1);
    }
};

TEST_F(UiDarkMask, DarkeningTellsTheDirectorAndClearingDeactivatesTheMask) {
    DarkMaskAnimator* mask = core->dark.get();
    ASSERT_NE(mask, nullptr);
    mask->SetDark();
    GameSeconds(0.2f);
    EXPECT_FALSE(core->zoomInComplete);
    GameSeconds(0.3f);
    EXPECT_TRUE(core->zoomInComplete);  // the darkening's end event
    EXPECT_TRUE(mask->object().activeSelf());

    mask->SetLight();
    GameSeconds(0.2f);
    EXPECT_TRUE(mask->object().activeSelf());
    GameSeconds(0.3f);
    EXPECT_FALSE(mask->object().activeSelf());  // the clearing's end event
}

TEST(UiVersion, WritesTheNumberBetweenHashAndVersion) {
    World world;
    InitEngine(world, EngineOptions{});
    world.CreateScene("main");
    for (auto [number, text] :
         {std::pair{1.5f, "#1.5 version"}, {2.0f, "#2 version"}, {0.25f, "#0.25 version"}}) {
        Object& o = Object::Create("Version");
        Text& label = o.AddComponent<Text>();
        UIVersion& version = o.AddComponent<UIVersion>();
        version.versionNumber = number;
        version.versionText = &label;
        world.Run(1);
        EXPECT_EQ(label.text, text);
    }
}

}  // namespace

namespace {

// The game freezes while the window has no focus (the social client's hidden callback sets the
// time scale to 0); the pause screen is what says so, and it goes when the focus comes back.
TEST_F(UiDarkMask, APauseScreenCoversTheGameWhileTheWindowHasNoFocus) {
    engine::Object& holder = engine::Object::Create("Pause");
    engine::Object& screen = engine::Object::Create("PauseScreen");
    screen.transform().SetParent(&holder.transform());
    holder.AddComponent<PauseScreen>().screen = &screen;
    Frames(1);
    EXPECT_FALSE(screen.activeSelf());
    engine::Application::SetFocused(false);
    Frames(1);
    EXPECT_TRUE(screen.activeSelf());
    Frames(3);
    EXPECT_TRUE(screen.activeSelf()) << "a frozen game keeps its pause screen";
    engine::Application::SetFocused(true);
    Frames(1);
    EXPECT_FALSE(screen.activeSelf());
}

}  // namespace
