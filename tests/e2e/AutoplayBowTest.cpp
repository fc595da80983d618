// The bow played headless through the binary: a stored record with the bow unlocked and in hand,
// the autoplay bot wins the first level with it, and the arrows that killed are still stuck in the
// level when it ends.
#include <fstream>

#include "AutoplaySupport.h"

namespace {

using namespace autoplay;

/// A store whose saved record has every weapon of the table and the bow unlocked and current.
void WriteBowStore(const fs::path& file) {
    nlohmann::json record = {{"playerInfo",
                              {{"money", 0},
                               {"currentWeaponName", "Recurve Bow"},
                               {"currentWorldFromPool", 0},
                               {"currentLevelInWorld", 0},
                               {"chestProgress", 0},
                               {"levelProgress", 0}}},
                             {"weaponInfo",
                              {{{"weaponName", "Pistol"}, {"isAvalable", true}},
                               {{"weaponName", "Recurve Bow"}, {"isAvalable", true}}}},
                             {"preferences", {{"music", true}, {"sound", true}, {"vibro", true}}}};
    std::ofstream(file) << nlohmann::json{{"GameData", record.dump()}}.dump();
}

TEST(AutoplayBow, WinsTheFirstLevelAndTheArrowsThatKilledStayStuck) {
    TempFolder dir;
    ASSERT_FALSE(dir.path.empty());
    WriteBowStore(dir.path / "store.json");
    std::string err;
    ASSERT_EQ(RunGame(dir.path,
                      {"--headless", "--autoplay", "--frames", "4000", "--store",
                       (dir.path / "store.json").string(), "--result", (dir.path / "results.jsonl").string(),
                       "--levels", "1"},
                      err),
              0)
        << err;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line, "Destroy");
    std::istringstream in(e2e::Slurp(dir.path / "results.jsonl"));
    std::string line;
    ASSERT_TRUE(std::getline(in, line)) << "the level never ended";
    const nlohmann::json result = nlohmann::json::parse(line, nullptr, false);
    EXPECT_EQ(result["result"], "win");
    EXPECT_GT(result["kills"].get<int>(), 0);
    // Every arrow is a shot; each that hit an enemy stuck with the body part it met, and none was
    // removed. Kills may outnumber the hits: a barrel's blast kills without an arrow of its own.
    EXPECT_GE(result["kills"].get<int>(), result["hits"].get<int>());
    EXPECT_GE(result["shots"].get<int>(), result["hits"].get<int>());
    EXPECT_GE(result["arrowsPinning"].get<int>(), result["hits"].get<int>());
    EXPECT_GT(result["hits"].get<int>(), 0);
    EXPECT_GE(result["arrowsStuck"].get<int>(), result["arrowsPinning"].get<int>());
    const auto record = SavedRecord(dir.path);
    EXPECT_EQ(record["playerInfo"]["currentWeaponName"], "Recurve Bow");
    EXPECT_EQ(record["playerInfo"]["levelProgress"], 1);
}

}  // namespace
