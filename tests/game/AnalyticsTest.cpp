/*
 * Drives the gameplay analytics component and the social launcher through a test world and checks
 * what reaches the platform's clients. A start event raises a games-played count kept in the store
 * and notes the level and the time; the finish event that follows repeats them with a result, a
 * progress and the elapsed seconds. The tests move the clock by assigning it, so durations are
 * exact, and read the sent events back from an in-memory client. The social part steps real
 * frames, because its client answers late.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "GameTestSupport.h"
#include "analytics/GameplayAnalytics.h"
#include "analytics/SocialSdkLauncher.h"
#include "engine/core/Time.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/SocialClient.h"

namespace {

using namespace engine;
using CustomAnalytics::GameplayAnalytics;
using Event = MemoryAnalytics::Event;

class Analytics : public gametest::GameWorld {
  protected:
    // The cast is to a reference, so a platform set up with another client throws std::bad_cast
    // here instead of giving an empty log.
    const std::vector<Event>& Events() {
        return dynamic_cast<MemoryAnalytics&>(world.GetSystem<PlatformSystem>()->analytics()).events();
    }
    // Built after the world base class, which it needs, and before the test body, so a test can
    // send events at once.
    GameplayAnalytics& analytics = gametest::Make<GameplayAnalytics>("Analytics");
};

// The comparison covers parameter order as well as names and values. Both rounds last 74.9 s (10
// to 84.9, then 100 to 174.9) and must report 74: the fraction is dropped, not rounded.
TEST_F(Analytics, StartAndFinishCarryTheirParametersInOrderAndCountStarts) {
    world.now = 10;
    analytics.SendLevelStartEvent(13, 2, "12");
    // The default of -1 tells a count that was never saved from a saved zero.
    EXPECT_EQ(store.GetInt(GameplayAnalytics::gamesPlayedSaveName, -1), 1);
    world.now = 84.9f;
    analytics.SendLevelFinishEvent("lose", 25);
    world.now = 100;
    analytics.SendLevelStartEvent(13, 2, "12");
    world.now = 174.9f;
    analytics.SendLevelFinishEvent("win", 100);

    EXPECT_EQ(Events(),
              (std::vector<Event>{
                  {"Level_start",
                   {{"level_count", 1}, {"level_number", 13}, {"level_name", "12"}, {"level_loop", 2}}},
                  {"Level_finish",
                   {{"level_count", 1},
                    {"result", "lose"},
                    {"time", 74},
                    {"progress", 25},
                    {"level_number", 13},
                    {"level_name", "12"},
                    {"level_loop", 2}}},
                  {"Level_start",
                   {{"level_count", 2}, {"level_number", 13}, {"level_name", "12"}, {"level_loop", 2}}},
                  {"Level_finish",
                   {{"level_count", 2},
                    {"result", "win"},
                    {"time", 74},
                    {"progress", 100},
                    {"level_number", 13},
                    {"level_name", "12"},
                    {"level_loop", 2}}}}));
    // Still 2 after two starts and two finishes, so a finish writes no higher count.
    EXPECT_EQ(store.GetInt(GameplayAnalytics::gamesPlayedSaveName, -1), 2);
}

TEST_F(Analytics, TheCountContinuesFromTheStoreAndTheFinishDoesNotRaiseIt) {
    // At the top of the int range the count stays there instead of wrapping.
    for (auto [stored, next] : {std::pair{41, 42}, {INT_MAX, INT_MAX}}) {
        // The same component lives through both rounds, so the second passes only if a start takes
        // the count from the store and not from the 42 it last sent.
        store.SetInt(GameplayAnalytics::gamesPlayedSaveName, stored);
        // The log keeps growing between rounds; the saved size is the index of this round's start
        // event, and the next index is its finish.
        const size_t before = Events().size();
        analytics.SendLevelStartEvent(1, 1, "0");
        analytics.SendLevelFinishEvent("win", 100);
        ASSERT_EQ(Events().size(), before + 2);
        EXPECT_EQ(Events()[before].params[0].second, AnalyticsValue(next));
        EXPECT_EQ(Events()[before + 1].params[0].second, AnalyticsValue(next));
        EXPECT_EQ(store.GetInt(GameplayAnalytics::gamesPlayedSaveName), next);
    }
}

// With no start to measure from, the time counts from zero: a clock at 3.75 gives 3. The name is
// an empty value, not an empty string.
TEST_F(Analytics, AFinishWithoutAStartReportsZerosAnAbsentNameAndTheClock) {
    world.now = 3.75f;
    analytics.SendLevelFinishEvent("lose", 0);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0], (Event{"Level_finish",
                                  {{"level_count", 0},
                                   {"result", "lose"},
                                   {"time", 3},
                                   {"progress", 0},
                                   {"level_number", 0},
                                   {"level_name", {}},
                                   {"level_loop", 0}}}));
}

TEST_F(Analytics, InstanceIsTheLiveComponentSurvivingSceneChanges) {
    ASSERT_TRUE(GameplayAnalytics::Instance());
    EXPECT_EQ(GameplayAnalytics::Instance().get(), &analytics);
    EXPECT_EQ(analytics.object().scene(), &world.survivorScene());
    // No frame runs between the destruction and the check, so the instance must read as gone at
    // once.
    Destroy(analytics.object());
    EXPECT_FALSE(GameplayAnalytics::Instance());
}

TEST_F(Analytics, TheSocialClientStartsReportsActivationAndPausesWhileHidden) {
    SocialClient& social = Social::client();
    auto& launcher = gametest::Make<SocialSdkLauncher>("Social");
    EXPECT_EQ(launcher.object().scene(), &world.survivorScene());
    EXPECT_EQ(social.activations(), 0);  // the client answers on a later frame
    Frames(1);
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(social.activations(), 1);

    // Losing focus takes the scale from 0.3 to 0, and regaining it gives 1: the slow motion from
    // before is not restored.
    Time::SetScale(0.3f);  // slow motion when the window loses focus
    Application::SetFocused(false);
    EXPECT_EQ(Time::scale(), 0);
    Frames(3);
    EXPECT_EQ(Time::scale(), 0);
    Application::SetFocused(true);
    EXPECT_EQ(Time::scale(), 1);

    // A launcher in a later scene finds the client initialised and only reports activation.
    gametest::Make<SocialSdkLauncher>("Social again");
    // Checked without stepping a frame: with the client already initialised, the report is made
    // while the launcher is being created.
    EXPECT_EQ(social.activations(), 2);
    launcher.AppEvent("tutorial_done");
    EXPECT_EQ(social.appEvents(), std::vector<std::string>{"tutorial_done"});
}

}  // namespace
