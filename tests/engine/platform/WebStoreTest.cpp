// The web page's store and analytics over the browser's storage (here a fake that can refuse).
#include "engine/platform/WebStore.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/WebAnalytics.h"

namespace engine {
namespace {

// localStorage's contract: a write replaces a value whole or fails and leaves it.
class FakeArea final : public StorageArea {
  public:
    std::map<std::string, std::string>* texts;
    size_t quota = 1 << 20;  // bytes over all values
    explicit FakeArea(std::map<std::string, std::string>& t) : texts(&t) {}
    std::optional<std::string> Get(const std::string& n) const override {
        auto it = texts->find(n);
        return it == texts->end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Set(const std::string& n, const std::string& text) override {
        size_t used = text.size();
        for (auto& [k, v] : *texts)
            if (k != n) used += v.size();
        if (used > quota) return false;
        (*texts)[n] = text;
        return true;
    }
    void Remove(const std::string& n) override { texts->erase(n); }
    std::vector<std::string> Names() const override {
        std::vector<std::string> out;
        for (auto& [k, v] : *texts)
            out.push_back(k);
        return out;
    }
};

TEST(WebStore, KeepsTheRecordAcrossVisits) {
    std::map<std::string, std::string> browser;
    {
        WebStore s(std::make_unique<FakeArea>(browser));
        s.SetString("GameData", "{\"money\":100}");
        s.SetInt("Volume", 7);
    }
    WebStore again(std::make_unique<FakeArea>(browser));
    EXPECT_EQ(again.GetString("GameData", ""), "{\"money\":100}");
    EXPECT_EQ(again.GetInt("Volume"), 7);
    EXPECT_EQ(browser.size(), 1u);  // one value: a save is one write, whole or nothing
}

TEST(WebStore, AFullStorageFailsTheSaveAndKeepsThePreviousRecord) {
    std::map<std::string, std::string> browser;
    auto area = std::make_unique<FakeArea>(browser);
    // The store takes ownership of the area below; this pointer stays valid while s lives and lets
    // the test change the quota later.
    FakeArea* raw = area.get();
    WebStore s(std::move(area));
    s.SetString("GameData", "first");
    const std::string saved = browser["slowfire.store"];
    // Four spare bytes are too few: the second text has 27 characters against the 5 of "first", so
    // the record would grow by 22.
    raw->quota = saved.size() + 4;
    EXPECT_FALSE(s.SetString("GameData", "a much longer second record"));
    EXPECT_TRUE(s.saveFailed());
    EXPECT_EQ(browser["slowfire.store"], saved);
    // A new store reads what the browser holds, whereas s may still have the unsaved value in
    // memory.
    EXPECT_EQ(WebStore(std::make_unique<FakeArea>(browser)).GetString("GameData", ""), "first");
    raw->quota = 1 << 20;  // room again: the next change saves everything
    // Changing another key writes the whole record, so the text whose save failed earlier is
    // stored with it.
    s.SetInt("Volume", 3);
    EXPECT_FALSE(s.saveFailed());
    EXPECT_EQ(WebStore(std::make_unique<FakeArea>(browser)).GetString("GameData", ""),
              "a much longer second record");
}

TEST(WebStore, ATextThatIsNoStoreIsKeptAsideAndTheStoreStartsEmpty) {
    // Each text breaks the expected shape in its own way: no JSON, an array at the top, a
    // fraction, a number beyond 32 bits, and a nested array.
    const char* cases[] = {"not json", "[1,2]", "{\"a\":1.5}", "{\"a\":99999999999}", "{\"a\":[1]}"};
    for (const char* text : cases) {
        std::map<std::string, std::string> browser{{"slowfire.store", text}};
        WebStore s(std::make_unique<FakeArea>(browser));
        EXPECT_FALSE(s.HasKey("a")) << text;
        EXPECT_EQ(browser["slowfire.store.corrupt"], text);
        // Once the bad text has been copied aside, saving works again under the usual name.
        EXPECT_TRUE(s.SetInt("a", 1));
    }
    // No room to keep it aside: it is never overwritten.
    std::map<std::string, std::string> browser{{"slowfire.store", "not json"}};
    auto area = std::make_unique<FakeArea>(browser);
    // The bad text takes 8 bytes, so a copy beside it would need 16 and is refused at 10. The
    // store then turns saving off rather than lose the original.
    area->quota = 10;
    WebStore s(std::move(area));
    EXPECT_TRUE(s.savingOff());
    EXPECT_FALSE(s.SetInt("a", 1));
    EXPECT_EQ(browser["slowfire.store"], "not json");
}

// Kept-aside copies follow the store's one policy: a new name each time (the newest ten), and the
// count of level starts carried over where it can be read.
TEST(WebStore, EveryBadTextIsKeptUnderANewNameAndItsCountCarriedOver) {
    std::map<std::string, std::string> browser{{"slowfire.store.corrupt.2147483647", "planted"}};
    for (int i = 0; i < 12; ++i) {
        browser["slowfire.store"] = R"({"gamesPlayedSaveName":)" + std::to_string(i) + R"(,"GameData":1.5})";
        WebStore s(std::make_unique<FakeArea>(browser), "slowfire.store", {"gamesPlayedSaveName"});
        EXPECT_EQ(s.GetInt("gamesPlayedSaveName", -1), i);
        EXPECT_FALSE(s.HasKey("GameData"));
    }
    std::vector<std::string> kept;
    for (auto& [k, v] : browser)
        if (k.rfind("slowfire.store.corrupt", 0) == 0) kept.push_back(v);
    ASSERT_EQ(kept.size(), 10u) << "the newest ten";
    for (int i = 2; i < 12; ++i)
        EXPECT_EQ(browser["slowfire.store.corrupt." + std::to_string(2147483648LL + i)],
                  R"({"gamesPlayedSaveName":)" + std::to_string(i) + R"(,"GameData":1.5})");
}

TEST(WebAnalytics, KeepsTheLastLinesAndGivesWayWhenTheStorageIsFull) {
    std::map<std::string, std::string> browser;
    FakeArea area(browser);
    {
        WebAnalytics a(area, "slowfire.analytics", 3);
        // Five events against a limit of 3 leave numbers 3, 4 and 5, so the oldest line read back
        // below is number 3.
        for (int i = 1; i <= 5; ++i)
            a.ReportEvent("Level_start", {{"level_number", i}});
    }
    WebAnalytics again(area, "slowfire.analytics", 3);
    ASSERT_EQ(again.lines().size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(again.lines().front())["params"]["level_number"], 3);
    EXPECT_EQ(browser["slowfire.analytics"].back(), '\n');

    // The saved record has the room: old lines go first, until the new one fits.
    browser["slowfire.store"] = std::string(200, 'x');
    // Leaves room beside the 200 bytes for two lines as long as the last one, each with its
    // newline. Three lines can't stay, so the next report has to drop old ones.
    area.quota = 200 + 2 * again.lines().back().size() + 2;
    again.ReportEvent("Level_finish", {{"level_number", 5}});
    // Analytics makes room from its own lines and must leave the game's record as it was.
    EXPECT_EQ(browser["slowfire.store"], std::string(200, 'x'));
    ASSERT_FALSE(again.lines().empty());
    EXPECT_EQ(nlohmann::json::parse(again.lines().back())["event"], "Level_finish");
    EXPECT_LE(again.lines().size(), 2u);
}

}  // namespace
}  // namespace engine
