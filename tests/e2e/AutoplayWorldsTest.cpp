// The shipped level table played end to end by the bots, and the human-like bot's seed.
#include <algorithm>
#include <fstream>
#include <set>

#include "AutoplaySupport.h"

namespace {

using namespace autoplay;

nlohmann::json ReadContent(const std::string& rel) {
    std::ifstream in(std::string(SLOWFIRE_CONTENT_DIR) + "/" + rel);
    return nlohmann::json::parse(in, nullptr, false);
}

/// The director's fields in the shipped main scene (the level table and the weapons).
nlohmann::json Director() {
    const nlohmann::json build = ReadContent("build.json");
    const nlohmann::json scene = ReadContent(build["scenes"][1].get<std::string>());
    for (auto& o : scene["objects"])
        for (auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "GameCore") return c["fields"];
    ADD_FAILURE() << "no GameCore in the main scene";
    return {};
}

std::vector<nlohmann::json> Results(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::istringstream in(e2e::Slurp(file));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

TEST(AutoplayWorlds, TheBotPlaysThroughEveryLevelOfEveryWorldFromAFreshStore) {
    const nlohmann::json director = Director();
    int levels = 0, money = 0;
    size_t boxes = 0;
    bool lastHasBox = false;
    for (auto& w : director["worlds"])
        for (auto& l : w["levels"]) {
            ++levels;
            money += l.value("moneyForWin", 100);
            lastHasBox = l.value("lootboxOnLevel", false);
            boxes += lastHasBox ? 1 : 0;
        }
    ASSERT_GE(director["worlds"].size(), 3u);
    ASSERT_GE(levels, 15);

    TempFolder dir;
    ASSERT_FALSE(dir.path.empty());
    std::string err;
    // Stops once the last level of the last world is settled; the frame cap only guards a hang.
    ASSERT_EQ(RunGame(dir.path,
                      {"--headless", "--autoplay", "--frames", "100000", "--store",
                       (dir.path / "store.json").string(), "--result", (dir.path / "results.jsonl").string(),
                       "--levels", std::to_string(levels)},
                      err),
              0)
        << err;
    const auto results = Results(dir.path / "results.jsonl");
    ASSERT_EQ(static_cast<int>(results.size()), levels);
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i]["result"], "win") << "level " << i + 1;
        // Each level lasts half a minute to a minute of real time.
        EXPECT_GE(results[i]["realTime"].get<double>(), 30.0) << "level " << i + 1;
        EXPECT_LE(results[i]["realTime"].get<double>(), 60.0) << "level " << i + 1;
    }

    const auto record = SavedRecord(dir.path);
    EXPECT_EQ(record["playerInfo"]["levelProgress"], levels);
    EXPECT_EQ(record["playerInfo"]["currentWorldFromPool"], 0) << "the table wraps around";
    EXPECT_EQ(record["playerInfo"]["currentLevelInWorld"], 0);
    EXPECT_EQ(record["playerInfo"]["money"], money);
    // The boxes unlock the table in order after the starting weapons, one a level with a box; the
    // last level's opens at its result screen's continue, after the run ends.
    const auto& guns = director["allGuns"];
    size_t unlocked = 0;
    while (unlocked < guns.size() &&
           ReadContent(guns[unlocked].get<std::string>())["fields"].value("isAvalable", false))
        ++unlocked;
    unlocked = std::min(guns.size(), unlocked + boxes - (lastHasBox ? 1u : 0u));
    for (size_t i = 0; i < guns.size(); ++i) {
        const std::string name = ReadContent(guns[i].get<std::string>())["fields"]["weaponName"];
        EXPECT_EQ(Unlocked(record, name), i < unlocked) << name;
    }
    // Every level reported its own number: no two levels share a run track.
    std::set<int> numbers;
    for (auto& s : Named(Events(dir.path), "Level_start"))
        numbers.insert(s["level_number"].get<int>());
    EXPECT_EQ(static_cast<int>(numbers.size()), levels);
}

TEST(AutoplayWorlds, IdleLosesTheFirstLevelOfEachWorldAndKeepsThePosition) {
    const nlohmann::json director = Director();
    for (int w = 0; w < static_cast<int>(director["worlds"].size()); ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        TempFolder dir;
        ASSERT_FALSE(dir.path.empty());
        std::string err;
        ASSERT_EQ(RunGame(dir.path,
                          {"--headless", "--autoplay=idle", "--level", std::to_string(w) + ":0", "--frames",
                           "20000", "--store", (dir.path / "store.json").string(), "--result",
                           (dir.path / "results.jsonl").string()},
                          err),
                  0)
            << err;
        const auto results = Results(dir.path / "results.jsonl");
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]["result"], "lose");
        EXPECT_EQ(results[0]["shots"], 0);
        const auto record = SavedRecord(dir.path);
        EXPECT_EQ(record["playerInfo"]["currentWorldFromPool"], w);
        EXPECT_EQ(record["playerInfo"]["currentLevelInWorld"], 0);
    }
}

TEST(AutoplayWorlds, TheHumanLikeBotPlaysTheSameWayForTheSameSeedAndOtherwiseForAnother) {
    auto play = [](const std::string& seed) {
        TempFolder dir;
        std::string err;
        EXPECT_EQ(RunGame(dir.path,
                          {"--headless", "--autoplay=human", "--seed", seed, "--frames", "20000", "--result",
                           (dir.path / "results.jsonl").string()},
                          err),
                  0)
            << err;
        const auto results = Results(dir.path / "results.jsonl");
        return results.empty() ? nlohmann::json() : results[0];
    };
    const nlohmann::json a = play("4"), b = play("4"), c = play("5");
    ASSERT_TRUE(a.is_object());
    EXPECT_EQ(a, b);
    // Another seed draws another person: another reaction time, drag speed and aim error.
    EXPECT_NE(a["realTime"], c["realTime"]);
}

}  // namespace
