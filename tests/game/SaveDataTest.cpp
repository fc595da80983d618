/*
 * Pins the text form of a save record: what ToJson writes character by character, what FromJson
 * reads back, which texts it refuses whole and which it mends key by key. FromJson reports through
 * its result: error for a refused text, mended for the repairs, and exact() where a test expects
 * neither. The Mend cases share one parameterized test, which edits a good text, reads it over
 * Sample() and compares the outcome with Stored() as altered by the case. What it accepted is then
 * written and read once more, and that second read must need no repair.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "save/SaveData.h"

namespace {

using nlohmann::ordered_json;

// Serves both as a record to write and as the earlier content of out, against which a refused or
// mended read is checked.
SaveData Sample() {
    SaveData d;
    // 95.1 has no exact float; the nearest is about 95.0999985. The text must still say 95.1,
    // while a plain widening to double would print the long digits.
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
    // A default record still writes its keys: the empty list as [], the zero progress with its
    // fraction as 0.0, and the three switches as on.
    EXPECT_EQ(
        SaveData{}.ToJson(),
        R"({"playerInfo":{"money":0,"currentWeaponName":"","currentWorldFromPool":0,"currentLevelInWorld":0,)"
        R"("chestProgress":0.0,"levelProgress":0},"weaponInfo":[],)"
        R"("preferences":{"music":true,"sound":true,"vibro":true}})");
}

TEST(SaveData, NumbersReadBackUnchanged) {
    // 1/3 needs full float precision, 1e-7 is small enough for exponent notation, and 100 is the
    // upper limit, which must not count as clamped. 99.99999f is the float just below 100; a
    // writer with too few digits would round it up.
    for (float chest : {95.1f, 0.1f, 1.0f / 3, 100.0f, 1e-7f, 99.99999f}) {
        SaveData d = Sample();
        d.playerInfo.chestProgress = chest;
        d.playerInfo.money = INT_MAX;
        d.playerInfo.levelProgress = INT_MAX;
        SaveData back;
        const SaveData::ReadResult r = SaveData::FromJson(d.ToJson(), back);
        // Equality alone would not reveal a needless repair, so the result must be exact as well.
        EXPECT_TRUE(r.exact()) << r.Summary();
        EXPECT_EQ(back, d) << d.ToJson();
    }
}

TEST(SaveData, ReadsNamesWithQuotesAndNonAsciiText) {
    SaveData d = Sample();
    // Quotes and the backslash need escaping in JSON, and the two hex bytes are one UTF-8
    // character, which must come back as the same bytes.
    d.weaponInfo[0].weaponName = "\"Big\" Gun \xc3\xa9\\";
    SaveData back;
    EXPECT_TRUE(SaveData::FromJson(d.ToJson(), back).exact());
    EXPECT_EQ(back, d);
}

// A text that is no record at all reads nothing: nothing of it is applied, and the error says why
// in one short line (naming a repeated key).
TEST(SaveData, ATextThatIsNoRecordLeavesTheRecordAlone) {
    // The brackets balance, so the text is well-formed JSON and its depth is the only reason to
    // refuse it.
    const std::string deep = std::string(30000, '[') + std::string(30000, ']');
    // Each row pairs a text with the start of its expected error. Column 15 in the cut-off row is
    // one past its 14 characters: a brace, twelve for the quoted key and a colon.
    for (auto [text, error] : {
             // The list's element type is deduced from this row; the others are bare braces that
             // convert to it, so at least one row must spell out the pair.
             std::pair<std::string, std::string>{"", "is not valid: malformed JSON"},
             {R"({"playerInfo":)", "is not valid: malformed JSON: parse error at line 1, column 15"},
             {"[1,2]", "is not a JSON object"},
             {"\"GameData\"", "is not a JSON object"},
             // Deep enough to overflow the stack where a nested value is copied or walked.
             {R"({"playerInfo":)" + deep + R"(,"weaponInfo":[],"preferences":{}})",
              "is not valid: /playerInfo/0/0/0/.../0/0/0: nested deeper than 128 levels"},
             {R"({"weaponInfo":[{"weaponName":"Bow","isAvalable":)" + deep + "}]}",
              "is not valid: /weaponInfo/0/isAvalable/0/.../0/0/0: nested deeper"},
             // Which of two values is the player's? Neither is taken.
             {R"({"playerInfo":{"money":500,"money":0}})",
              R"(is not valid: /playerInfo: the key "money" appears twice in one object)"},
             {R"({"playerInfo":{},"weaponInfo":[],"preferences":{},"playerInfo":{}})",
              R"(is not valid: /: the key "playerInfo" appears twice in one object)"},
             {R"({"weaponInfo":[{"weaponName":"Bow","weaponName":"Axe"}]})",
              R"(is not valid: /weaponInfo/0: the key "weaponName" appears twice)"},
         }) {
        // The record starts filled so that a half-applied text shows: after the row with money 500
        // and 0 it must still hold 1250.
        SaveData out = Sample();
        const std::string got = SaveData::FromJson(text, out).error;
        // rfind with position 0 tests for a prefix, so a row may leave out the tail of a message.
        EXPECT_EQ(got.rfind(error, 0), 0u) << got;
        // A path through 30000 levels would be far longer; the limit holds because the middle of a
        // deep path is cut to "...".
        EXPECT_LT(got.size(), 200u);
        EXPECT_EQ(out, Sample());
    }
}

// Entries of one weapon name repeated in the list are no damage: the game writes such a record
// itself (an entry per weapon slot), and the last one wins where it is applied.
TEST(SaveData, RepeatedWeaponEntriesAreReadAsTheyStand) {
    SaveData out;
    const SaveData::ReadResult r = SaveData::FromJson(
        R"({"playerInfo":{"money":1,"currentWeaponName":"Bow","currentWorldFromPool":0,"currentLevelInWorld":0,)"
        R"("chestProgress":0,"levelProgress":0},"weaponInfo":[{"weaponName":"Bow","isAvalable":false},)"
        R"({"weaponName":"Bow","isAvalable":true}],"preferences":{"music":true,"sound":true,"vibro":true}})",
        out);
    // The text gives chestProgress as the integer 0, and that still counts as exact for a float
    // field.
    EXPECT_TRUE(r.exact()) << r.Summary();
    // Both entries stay, in text order; the reader must not merge them or pick one.
    EXPECT_EQ(out.weaponInfo, (std::vector<SaveData::WeaponInfo>{{"Bow", false}, {"Bow", true}}));
}

// One key at a time goes wrong in a stored text; the reader reads the rest, the bad value keeps
// what out held (or is clamped), and it says what it mended.
struct Mend {
    // Becomes the suffix of the test name, so it must be unique in the table and hold only
    // characters that GoogleTest accepts there.
    const char* name;
    std::function<void(ordered_json&)> edit;  // on the stored text
    std::function<void(SaveData&)> expect;    // on the text's record
    // The complete list of messages in the order they are reported; it is compared as a whole, so
    // an extra one fails too.
    std::vector<std::string> mended;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // struct's raw bytes.
    friend void PrintTo(const Mend& m, std::ostream* os) { *os << m.name; }
};

// Differs from Sample() in each playerInfo and preferences field, so a value taken from the text
// can be told from one that out kept. Rifle is unlocked here and locked there.
SaveData Stored() {
    SaveData d;
    d.playerInfo = {500, "Rifle", 0, 1, 42.5f, 9};
    d.weaponInfo = {{"Pistol", true}, {"Rifle", true}};
    d.preferences = {false, true, false};
    return d;
}

class MendedRecord : public ::testing::TestWithParam<Mend> {};

TEST_P(MendedRecord, ReadsTheRestAndWritesBackWhatItReadsExactly) {
    // ordered_json keeps the keys in written order, so apart from the edit the dumped text matches
    // what ToJson produced.
    ordered_json doc = ordered_json::parse(Stored().ToJson());
    GetParam().edit(doc);
    SaveData out = Sample();
    const SaveData::ReadResult r = SaveData::FromJson(doc.dump(), out);
    // A repaired key is no error; error is for texts that are refused whole.
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.mended, GetParam().mended);
    // Starts from what the text held, and the case changes only what the bad key affects: with
    // money as a string, 500 becomes 1250, the value out had.
    SaveData expected = Stored();
    GetParam().expect(expected);
    EXPECT_EQ(out, expected) << out.ToJson();
    // Whatever was accepted is written in a form that reads back unmended.
    SaveData back;
    const SaveData::ReadResult again = SaveData::FromJson(out.ToJson(), back);
    EXPECT_TRUE(again.exact()) << again.Summary();
    EXPECT_EQ(back, out);
}

// Has to equal the record the test puts in out before reading, since the cases take their fallback
// values from it.
const SaveData kPrior = Sample();

// Unusable values fall back to kPrior, while numbers out of range go to the nearest limit. 1e39
// lies beyond the largest float, about 3.4e38, and must still end as 100, so the range has to be
// judged before narrowing.
INSTANTIATE_TEST_SUITE_P(
    OneBadKey, MendedRecord,
    ::testing::Values(
        Mend{"UnusedMusicMissing",
             [](ordered_json& d) { d["preferences"].erase("music"); },
             [](SaveData& s) { s.preferences.music = kPrior.preferences.music; },
             {R"("preferences.music" is missing)"}},
        Mend{"MoneyAString",
             [](ordered_json& d) { d["playerInfo"]["money"] = "500"; },
             [](SaveData& s) { s.playerInfo.money = kPrior.playerInfo.money; },
             {R"("playerInfo.money" is not a whole number)"}},
        Mend{"MoneyAFraction",
             [](ordered_json& d) { d["playerInfo"]["money"] = 1.5; },
             [](SaveData& s) { s.playerInfo.money = kPrior.playerInfo.money; },
             {R"("playerInfo.money" is not a whole number)"}},
        Mend{"MoneyAboveInt",
             [](ordered_json& d) { d["playerInfo"]["money"] = 3000000000u; },
             [](SaveData& s) { s.playerInfo.money = INT_MAX; },
             {R"("playerInfo.money" is above the largest int; clamped)"}},
        Mend{"NegativeCounter",
             [](ordered_json& d) { d["playerInfo"]["levelProgress"] = -4; },
             [](SaveData& s) { s.playerInfo.levelProgress = 0; },
             {R"("playerInfo.levelProgress" is out of range; clamped)"}},
        Mend{"NegativePosition",
             [](ordered_json& d) { d["playerInfo"]["currentWorldFromPool"] = -1; },
             [](SaveData& s) { s.playerInfo.currentWorldFromPool = 0; },
             {R"("playerInfo.currentWorldFromPool" is out of range; clamped)"}},
        Mend{"ChestBeyondFloat",
             [](ordered_json& d) { d["playerInfo"]["chestProgress"] = 1e39; },
             [](SaveData& s) { s.playerInfo.chestProgress = 100; },
             {R"("playerInfo.chestProgress" is outside 0..100; clamped)"}},
        Mend{"ChestBelowFloat",
             [](ordered_json& d) { d["playerInfo"]["chestProgress"] = -1e39; },
             [](SaveData& s) { s.playerInfo.chestProgress = 0; },
             {R"("playerInfo.chestProgress" is outside 0..100; clamped)"}},
        Mend{"PlayerInfoNotAnObject",
             [](ordered_json& d) { d["playerInfo"] = ordered_json::array(); },
             [](SaveData& s) { s.playerInfo = kPrior.playerInfo; },
             {R"("playerInfo" is not an object)"}},
        Mend{"WeaponListMissing",
             [](ordered_json& d) { d.erase("weaponInfo"); },
             [](SaveData& s) { s.weaponInfo = kPrior.weaponInfo; },
             {R"("weaponInfo" is missing)"}},
        Mend{"WeaponFlagNotABool",
             [](ordered_json& d) {
                 d["weaponInfo"][0]["isAvalable"] = 1;      // Pistol: out's entry of that name says true
                 d["weaponInfo"][1]["isAvalable"] = "yes";  // Rifle: out's entry says false
             },
             [](SaveData& s) {
                 // The fallback goes by name, not position: index 1 of out is Shotgun, unlocked,
                 // but Rifle takes false from its own entry at index 2. Shotgun, absent from the
                 // text, is not carried over.
                 s.weaponInfo = {{"Pistol", true}, {"Rifle", false}};
             },
             {R"("weaponInfo[0].isAvalable" is not true or false)",
              R"("weaponInfo[1].isAvalable" is not true or false)"}},
        Mend{"WeaponEntriesWithoutAName",
             [](ordered_json& d) {
                 // Shifts Pistol to index 1 and Rifle to 2, so the entry appended next is number
                 // 3. The messages count positions in the text, not in the list left after
                 // dropping.
                 d["weaponInfo"].insert(d["weaponInfo"].begin(), 7);
                 // A braced string and value make an object here, so this entry fails for its
                 // missing name and yields two messages.
                 d["weaponInfo"].push_back({{"isAvalable", true}});
             },
             [](SaveData&) {},
             {R"("weaponInfo[0]" is not an object; dropped)", R"("weaponInfo[3].weaponName" is missing)",
              R"("weaponInfo[3]" has no name; dropped)"}},
        Mend{"KeysTheRecordDoesNotHave",
             [](ordered_json& d) {
                 // Unknown keys change no field and are reported; the second read being exact
                 // shows that they are not written out again.
                 d["extra"] = {1, 2};
                 d["playerInfo"]["gems"] = 3;
             },
             [](SaveData&) {},
             {R"("extra" is not a key of the record)", R"("playerInfo.gems" is not a key of the record)"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
