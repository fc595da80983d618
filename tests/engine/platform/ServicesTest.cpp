#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/SocialClient.h"

namespace engine {
namespace {

// Returns the lines without their newlines. A file that can't be opened gives an empty list, and a
// newline at the end adds no empty line.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

TEST(Analytics, DesktopClientAppendsOneOrderedJsonLinePerEvent) {
    const std::string dir = ::testing::TempDir() + "/analytics-" + std::to_string(getpid()) + "/nested";
    // Clears what an earlier run with the same process id may have left; since the client appends,
    // old lines would break the exact comparison.
    std::filesystem::remove_all(dir);
    {
        // The inner scope destroys the first client before the second one opens the same file, as
        // two separate runs would.
        FileAnalytics a(dir);  // the folder is made on first use
        a.ReportEvent("Level_start",
                      {{"level_count", 1}, {"level_number", 13}, {"level_name", "12"}, {"level_loop", 2}});
    }
    FileAnalytics b(dir);  // a later run appends
    // An empty value is written as null. The newline inside the text is escaped, so the event
    // still takes one line of the file.
    b.ReportEvent("Level_finish",
                  {{"level_count", 1}, {"result", "lose"}, {"level_name", {}}, {"quote", "say \"hi\"\n"}});
    // Compares exact text, so parameters must keep the order they were given in: level_number
    // comes before level_name, which sorted keys would reverse.
    EXPECT_EQ(
        Lines(dir + "/analytics.jsonl"),
        (std::vector<std::string>{
            R"({"event":"Level_start","params":{"level_count":1,"level_number":13,"level_name":"12","level_loop":2}})",
            R"({"event":"Level_finish","params":{"level_count":1,"result":"lose","level_name":null,"quote":"say \"hi\"\n"}})"}));
    // The parent goes too, because dir is the nested folder inside the one made for this process.
    std::filesystem::remove_all(std::filesystem::path(dir).parent_path());
}

TEST(Analytics, EachWorldReportsToItsOwnClient) {
    World world;
    InitEngine(world, EngineOptions{});
    Analytics::ReportEvent("Level_start", {{"level_count", 3}});
    // The cast gives null if the default options chose another kind of client, and the assertion
    // below stops the test before the pointer is used.
    auto* memory = dynamic_cast<MemoryAnalytics*>(&world.GetSystem<PlatformSystem>()->analytics());
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(memory->events().size(), 1u);
    EXPECT_EQ(memory->events()[0], (MemoryAnalytics::Event{"Level_start", {{"level_count", 3}}}));
}

TEST(Haptics, ImpactsAreCountedPerWorldAndStrength) {
    World world;
    InitEngine(world, EngineOptions{});
    Haptics::Impact(HapticImpact::Light);
    Haptics::Impact(HapticImpact::Light);
    Haptics::Impact(HapticImpact::Heavy);
    EXPECT_EQ(Haptics::count(HapticImpact::Light), 2);
    EXPECT_EQ(Haptics::count(HapticImpact::Medium), 0);
    EXPECT_EQ(Haptics::count(HapticImpact::Heavy), 1);
    World fresh;
    InitEngine(fresh, EngineOptions{});
    // The static call now answers for the second world, so the two light impacts counted in the
    // first don't show.
    EXPECT_EQ(Haptics::count(HapticImpact::Light), 0);
}

TEST(Focus, ListenersHearChangesOnlyAndMayRemoveThemselves) {
    World world;
    InitEngine(world, EngineOptions{});
    std::vector<std::string> heard;
    int first = 0;
    // The id is known only after AddFocusListener returns, so the listener captures the variable
    // by reference and reads it when called. Removing itself is its last step, so it touches no
    // capture afterwards.
    first = Application::AddFocusListener([&](bool f) {
        heard.push_back(std::string("first:") + (f ? "1" : "0"));
        Application::RemoveFocusListener(first);
    });
    Application::AddFocusListener([&](bool f) { heard.push_back(std::string("second:") + (f ? "1" : "0")); });
    EXPECT_TRUE(Application::isFocused());
    Application::SetFocused(true);  // no change
    Application::SetFocused(false);
    Application::SetFocused(false);
    Application::SetFocused(true);
    EXPECT_TRUE(Application::isFocused());
    // Four calls give two changes. The change to false reaches both listeners and the first
    // removes itself; the removal must not make the second miss that same change. The change back
    // to true reaches the second alone.
    EXPECT_EQ(heard, (std::vector<std::string>{"first:0", "second:0", "second:1"}));
}

TEST(Social, InitialisationCompletesNextFrameAndHiddenShownFollowsFocus) {
    World world;
    InitEngine(world, EngineOptions{});
    SocialClient& social = Social::client();
    std::vector<std::string> calls;
    // The completion callback runs during a world step, not inside this call, and by then
    // IsInitialized must already be true.
    social.Initialize(
        [&] {
            calls.push_back(social.IsInitialized() ? "complete:initialised" : "complete:not");
            social.ActivateApp();
        },
        [&](bool shown) { calls.push_back(shown ? "shown" : "hidden"); });
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_TRUE(calls.empty());
    world.Step(1.0f / 60.0f);
    // A second step shows that completion is reported once: the expected calls hold a single
    // "complete" entry.
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(social.IsInitialized());
    Application::SetFocused(false);
    Application::SetFocused(true);
    social.LogAppEvent("tutorial_done");
    EXPECT_EQ(calls, (std::vector<std::string>{"complete:initialised", "hidden", "shown"}));
    // The one activation comes from the completion callback; regaining focus adds none by itself.
    EXPECT_EQ(social.activations(), 1);
    EXPECT_EQ(social.appEvents(), (std::vector<std::string>{"tutorial_done"}));
}

}  // namespace
}  // namespace engine
