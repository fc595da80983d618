#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "save/SaveData.h"

namespace {

SaveData Sample() {
    SaveData d;
    d.playerInfo = {1250, "Shotgun", 1, 2, 95.1f, 7};
    d.weaponInfo = {{"Pistol", true}, {"Shotgun", true}, {"Rifle", false}};
    d.preferences = {true, false, true};
    return d;
}

TEST(SaveData, WritesTheCompactTextWithEveryKeyInOrder) {
    EXPECT_EQ(
        Sample().ToJson(),
        R"({"playerInfo":{"money":1250,"currentWeaponName":"Shotgun","currentWorldFromPool":1,)"
        R"("currentLevelInWorld":2,"chestProgress":95.1,"levelProgress":7},)"
        R"("weaponInfo":[{"weaponName":"Pistol","isAvalable":true},{"weaponName":"Shotgun","isAvalable":true},)"
        R"({"weaponName":"Rifle","isAvalable":false}],"preferences":{"music":true,"sound":false,"vibro":true}})");
    EXPECT_EQ(
        SaveData{}.ToJson(),
        R"({"playerInfo":{"money":0,"currentWeaponName":"","currentWorldFromPool":0,"currentLevelInWorld":0,)"
        R"("chestProgress":0.0,"levelProgress":0},"weaponInfo":[],)"
        R"("preferences":{"music":true,"sound":true,"vibro":true}})");
}

TEST(SaveData, NumbersReadBackUnchanged) {
    for (float chest : {95.1f, 0.1f, 1.0f / 3, 103.0f, 16777216.0f, 1e-7f, 99.99999f}) {
        SaveData d = Sample();
        d.playerInfo.chestProgress = chest;
        d.playerInfo.money = 2147483647;
        d.playerInfo.levelProgress = -3;
        SaveData back;
        ASSERT_EQ(SaveData::FromJson(d.ToJson(), back), "") << d.ToJson();
        EXPECT_EQ(back, d) << d.ToJson();
    }
}

TEST(SaveData, ReadsNamesWithQuotesAndNonAsciiText) {
    SaveData d = Sample();
    d.weaponInfo[0].weaponName = "\"Big\" Gun \xc3\xa9\\";
    SaveData back;
    ASSERT_EQ(SaveData::FromJson(d.ToJson(), back), "");
    EXPECT_EQ(back, d);
}

TEST(SaveData, IgnoresKeysTheRecordDoesNotHave) {
    SaveData back;
    const std::string text = Sample().ToJson();
    ASSERT_EQ(SaveData::FromJson(text.substr(0, text.size() - 1) + R"(,"extra":[1,2]})", back), "");
    EXPECT_EQ(back, Sample());
}

struct BadCase {
    const char* text;
    const char* error;
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.error; }
};

class BadRecord : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecord, IsRefusedWithWhatIsWrongAndLeavesTheRecordAlone) {
    SaveData out = Sample();
    EXPECT_EQ(SaveData::FromJson(GetParam().text, out), GetParam().error);
    EXPECT_EQ(out, Sample());
}

#define PLAYER_OK \
    R"("playerInfo":{"money":1,"currentWeaponName":"A","currentWorldFromPool":0,"currentLevelInWorld":0,"chestProgress":5,"levelProgress":0})"
#define PREFS_OK R"("preferences":{"music":true,"sound":true,"vibro":false})"

INSTANTIATE_TEST_SUITE_P(
    Texts, BadRecord,
    ::testing::Values(
        BadCase{"", "not JSON"}, BadCase{R"({"playerInfo":)", "not JSON"},
        BadCase{"[1,2]", "not a JSON object"},
        BadCase{"{" PLAYER_OK "," PREFS_OK "}", R"(missing "weaponInfo")"},
        BadCase{R"({"weaponInfo":[],)" PREFS_OK "}", R"(missing "playerInfo")"},
        BadCase{R"({"playerInfo":[],"weaponInfo":[],)" PREFS_OK "}", R"("playerInfo" is not an object)"},
        BadCase{R"({"playerInfo":{"money":"7"},"weaponInfo":[],)" PREFS_OK "}",
                R"("money" is not an integer)"},
        BadCase{R"({"playerInfo":{"money":1.5},"weaponInfo":[],)" PREFS_OK "}",
                R"("money" is not an integer)"},
        BadCase{R"({"playerInfo":{"money":3000000000},"weaponInfo":[],)" PREFS_OK "}",
                R"("money" is out of range)"},
        BadCase{R"({"playerInfo":{"money":1,"currentWeaponName":"A"},"weaponInfo":[],)" PREFS_OK "}",
                R"(missing "currentWorldFromPool")"},
        BadCase{"{" PLAYER_OK R"(,"weaponInfo":{},)" PREFS_OK "}", R"("weaponInfo" is not an array)"},
        BadCase{"{" PLAYER_OK R"(,"weaponInfo":[7],)" PREFS_OK "}", R"("weaponInfo"[0] is not an object)"},
        BadCase{"{" PLAYER_OK R"(,"weaponInfo":[{"weaponName":"A","isAvalable":1}],)" PREFS_OK "}",
                R"("isAvalable" is not true or false)"},
        BadCase{"{" PLAYER_OK R"(,"weaponInfo":[{"isAvalable":true}],)" PREFS_OK "}",
                R"(missing "weaponName")"},
        BadCase{"{" PLAYER_OK R"(,"weaponInfo":[],"preferences":{"music":true,"sound":true}})",
                R"(missing "vibro")"}));

}  // namespace
