// The firing range played back from a recording made with the game's own recorder
// (`slowfire --headless --autoplay=range --record range_tour.jsonl --frames 1700`): the tour takes up
// each keyboard rig by its on-screen key, fires it hip and aimed, reloads, throws a grenade, fires a
// grenade and a rocket, walks, turns and slows time, draws and looses the bow, and leaves by the
// "BACK" key.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunGame.h"

namespace {

using e2e::Outcome;

TEST(RangeReplay, TheRecordedTourUsesEveryRigAndComesBackToTheMenuAtFullSpeed) {
    e2e::TempFolder dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string result = (dir.path / "result.jsonl").string();
    Outcome o = e2e::RunGame(
        dir.path, {"--headless", "--replay", std::string(SLOWFIRE_FIXTURES_DIR) + "/e2e/range_tour.jsonl",
                   "--frames", "1700", "--result", result});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string text = e2e::Slurp(result);
    ASSERT_FALSE(text.empty()) << "the range was never left for the menu\n" << o.err;
    const nlohmann::json line = nlohmann::json::parse(text.substr(0, text.find('\n')));
    ASSERT_TRUE(line.contains("range")) << text;
    const nlohmann::json& r = line["range"];
    EXPECT_EQ(r["taken"], 15) << "the three rigs and the bow taken up: " << r;
    // Bolt-action: two hip shots a second apart and one through the scope, then the R reload.
    EXPECT_EQ(r["sniperShots"], 3) << r;
    EXPECT_GE(r["sniperReloads"], 1) << r;
    EXPECT_GT(r["sniperAimedAt"], 0) << r;
    // The launchers' single round, each refilled by the automatic reload.
    EXPECT_EQ(r["launcherShots"], 1) << r;
    EXPECT_EQ(r["launcherReloads"], 1) << r;
    EXPECT_GT(r["launcherAimedAt"], 0) << r;
    EXPECT_EQ(r["rocketShots"], 1) << r;
    EXPECT_EQ(r["rocketReloads"], 1) << r;
    EXPECT_TRUE(r["rocketHidden"].get<bool>()) << "the loaded rocket leaves the tube: " << r;
    EXPECT_GT(r["rocketAimedAt"], 0) << r;
    EXPECT_EQ(r["bowShots"], 1) << "one arrow drawn and loosed: " << r;
    // The hand grenade, the launcher's grenade and the rocket all went off.
    EXPECT_EQ(r["grenades"], 1) << r;
    EXPECT_EQ(r["explosions"], 3) << r;
    EXPECT_GE(r["hits"], 1) << r;
    EXPECT_FLOAT_EQ(r["lowestTimeScale"].get<float>(), 0.25f) << r;
    EXPECT_FLOAT_EQ(r["timeScaleBack"].get<float>(), 1.0f) << "leaving the range restores full speed: " << r;
    EXPECT_TRUE(r["menuOpen"].get<bool>()) << r;
}

}  // namespace
