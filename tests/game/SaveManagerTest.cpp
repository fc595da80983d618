#include <gtest/gtest.h>

#include <unistd.h>
#include "HubFixture.h"

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/KeptCopies.h"
#include "engine/platform/KeyValueStore.h"

namespace {

using namespace engine;
using gametest::Hub;

// A record as the game writes it; the fifth weapon of the fixture ("Bow") has no entry and
// "Minigun" is a weapon the game no longer has.
const char* kRecord =
    R"({"playerInfo":{"money":500,"currentWeaponName":"Rifle","currentWorldFromPool":1,"currentLevelInWorld":1,)"
    R"("chestProgress":42.5,"levelProgress":6},"weaponInfo":[{"weaponName":"Pistol","isAvalable":true},)"
    R"({"weaponName":"Minigun","isAvalable":true},{"weaponName":"Shotgun","isAvalable":false},)"
    R"({"weaponName":"Rifle","isAvalable":true}],"preferences":{"music":false,"sound":false,"vibro":true}})";

class Save : public Hub {
  protected:
    /// Loads the hub over a stored text (none when null) and runs the first frame's starts.
    void Start(const char* stored) {
        // Null leaves the key absent, which is the state of a first start and differs from an
        // empty stored text.
        if (stored) store.SetString(SaveManager::kSaveKey, stored);
        LoadHub();
        Frames(1);
    }
    // The fallback text makes a missing record show up in a failed comparison as something other
    // than an empty one.
    std::string StoredText() { return store.GetString(SaveManager::kSaveKey, "<none>"); }
};

TEST_F(Save, TheFirstStartWritesTheAuthoredRecordWithOneEntryPerWeapon) {
    LoadHub();
    // Set after the load and before the frame, so the false in the expected text proves that the
    // write happens in the frame and takes the live switch value.
    prefs->sound.current = false;
    Frames(1);
    EXPECT_EQ(
        StoredText(),
        R"({"playerInfo":{"money":0,"currentWeaponName":"Pistol","currentWorldFromPool":0,)"
        R"("currentLevelInWorld":0,"chestProgress":0.0,"levelProgress":0},"weaponInfo":[)"
        R"({"weaponName":"Pistol","isAvalable":true},{"weaponName":"Shotgun","isAvalable":true},)"
        R"({"weaponName":"Rifle","isAvalable":false},{"weaponName":"Sniper","isAvalable":false},)"
        R"({"weaponName":"Bow","isAvalable":false}],"preferences":{"music":true,"sound":false,"vibro":true}})");
}

TEST_F(Save, AStoredRecordIsAppliedAndWrittenBackUnchanged) {
    guns[1].isAvalable = true;  // authored unlocked, stored locked
    Start(kRecord);
    EXPECT_EQ(player.currentMoney, 500);
    EXPECT_EQ(player.currentWorldFromPool, 1);
    EXPECT_EQ(player.currentLevelInWorld, 1);
    EXPECT_EQ(player.chestDropProgress, 42.5f);
    EXPECT_EQ(player.levelProgress, 6);
    EXPECT_EQ(player.currentWeapon, &guns[2]);  // by name, over the authored Pistol
    EXPECT_TRUE(guns[2].isAvalable);
    EXPECT_FALSE(guns[1].isAvalable);
    EXPECT_FALSE(prefs->sound.current);
    EXPECT_TRUE(prefs->vibro.current);
    // The settings menu's start saved three times; entries of weapons no longer in the game and
    // the unconnected music flag survive, and the weapons with no entry got theirs.
    const std::string text = kRecord;
    // The expected text is the stored one with two entries spliced in before the bracket that
    // closes weaponInfo. The bracket stays with the second half, so entry order and the rest of
    // the text must match character for character.
    const std::string withNew =
        text.substr(0, text.find("],\"preferences\"")) +
        R"(,{"weaponName":"Sniper","isAvalable":false},{"weaponName":"Bow","isAvalable":false})" +
        text.substr(text.find("],\"preferences\""));
    EXPECT_EQ(StoredText(), withNew);
    EXPECT_FALSE(store.HasKey(SaveManager::kCorruptKey));
}

TEST_F(Save, AWeaponAddedAtTheEndKeepsItsAuthoredFlagUntilItsFirstSave) {
    // Bow has no stored entry, so nothing in the record may touch this flag.
    guns[4].isAvalable = true;
    Start(kRecord);
    EXPECT_TRUE(guns[4].isAvalable);
    const SaveData saved = Stored();
    // Four stored entries, Minigun included, plus the appended Sniper and Bow make six, which puts
    // Bow at index 5.
    ASSERT_EQ(saved.weaponInfo.size(), 6u);
    EXPECT_EQ(saved.weaponInfo[5], (SaveData::WeaponInfo{"Bow", true}));
}

TEST_F(Save, AnUnknownCurrentWeaponNameKeepsTheAuthoredWeapon) {
    // Three ways to miss: no name, a weapon that is not in the list, and a name that differs only
    // in case, so matching is case sensitive.
    for (const char* name : {"", "Minigun", "rifle"}) {
        SaveData record;
        record.playerInfo.currentWeaponName = name;
        // Shotgun is chosen because it is not the first weapon; a fallback to the start of the
        // list would be noticed. It is set again on each pass so that passes stay independent.
        player.currentWeapon = &guns[1];
        store.SetString(SaveManager::kSaveKey, record.ToJson());
        // Only the first pass loads the hub; later passes read the new text into the same objects.
        if (!save) LoadHub();
        save->LoadSavedData();
        EXPECT_EQ(player.currentWeapon, &guns[1]) << '"' << name << '"';
    }
}

TEST_F(Save, WithSeveralEntriesForOneWeaponTheLastWinsOnLoadAndAllFollowOnSave) {
    SaveData record;
    record.weaponInfo = {{"Rifle", true}, {"Pistol", true}, {"Rifle", false}};
    // Starts unlocked, so the false expected after the load can only come from the last Rifle
    // entry.
    guns[2].isAvalable = true;
    Start(record.ToJson().c_str());
    EXPECT_FALSE(guns[2].isAvalable);
    guns[2].isAvalable = true;
    // The save goes from weapon to entries, so both Rifle entries take the one live value and the
    // stored disagreement between them ends.
    save->UpdateSavedData();
    const SaveData saved = Stored();
    EXPECT_EQ(saved.weaponInfo[0], (SaveData::WeaponInfo{"Rifle", true}));
    EXPECT_EQ(saved.weaponInfo[2], (SaveData::WeaponInfo{"Rifle", true}));
    // Appended by name: every weapon without an entry gets one, in allGuns order.
    ASSERT_EQ(saved.weaponInfo.size(), 6u);
    EXPECT_EQ(saved.weaponInfo[3].weaponName, "Shotgun");
    EXPECT_EQ(saved.weaponInfo[4].weaponName, "Sniper");
    EXPECT_EQ(saved.weaponInfo[5].weaponName, "Bow");
}

TEST_F(Save, UnlocksFollowTheWeaponNameWhenWeaponsAreAddedRemovedOrReordered) {
    // The next release: a new weapon "Axe" comes first, Shotgun is gone, Rifle and Pistol swap.
    guns[1].weaponName = "Axe";
    guns[1].isAvalable = false;
    // Only the list order changes; the guns indices still name the same objects. The list now
    // reads Axe, Rifle, Pistol, Sniper, Bow, so matching by position would give wrong unlocks.
    core->allGuns = {&guns[1], &guns[2], &guns[0], &guns[3], &guns[4]};
    Start(kRecord);
    EXPECT_TRUE(guns[2].isAvalable) << "Rifle's unlock is found by its name";
    EXPECT_TRUE(guns[0].isAvalable);
    // A loot box hands out the new weapon; the next start must still know it.
    guns[1].isAvalable = true;
    save->UpdateSavedData();
    // Cleared in memory, so the unlock seen after the next load must have come from the store.
    guns[1].isAvalable = false;
    save->LoadSavedData();
    EXPECT_TRUE(guns[1].isAvalable);
    const SaveData saved = Stored();
    EXPECT_EQ(saved.weaponInfo[2], (SaveData::WeaponInfo{"Shotgun", false}))
        << "entries of gone weapons stay";
    // Axe is first in the list but its entry is appended after the four stored ones, hence index
    // 4.
    EXPECT_EQ(saved.weaponInfo[4], (SaveData::WeaponInfo{"Axe", true}));
}

TEST_F(Save, ATextThatIsNoRecordAppliesNothingIsKeptAsideAndAFreshRecordIsWritten) {
    gametest::LogCapture log;
    // The outer brace is never closed. The money value is complete, yet it must not be applied,
    // because the text as a whole does not parse.
    const std::string bad = R"({"playerInfo":{"money":500)";
    Start(bad.c_str());
    EXPECT_EQ(player.currentMoney, 0);
    EXPECT_EQ(player.currentWeapon, &guns[0]);
    EXPECT_EQ(store.GetString(SaveManager::kCorruptKey, ""), bad);
    EXPECT_EQ(log.Containing("GameData"), 1);
    const SaveData written = Stored();
    EXPECT_EQ(written.playerInfo.currentWeaponName, "Pistol");
    EXPECT_EQ(written.weaponInfo.size(), 5u);
}

// Damaged past reading (a crash at every start before, for the deep one; a silent choice of one of
// two values for the repeated key): kept aside whole before anything is applied, the message names
// what, and the game starts from the authored values.
TEST_F(Save, ADeepOrRepeatedKeyRecordIsKeptAsideWholeAndNothingOfItIsApplied) {
    const std::string record = kRecord;
    const std::string deep = std::string(40000, '[') + std::string(40000, ']');
    const std::pair<std::string, std::string> cases[] = {
        {R"({"playerInfo":)" + deep + record.substr(record.find(",\"weaponInfo\"")),
         "nested deeper than 128"},
        {record.substr(0, record.find(",\"levelProgress\"")) + R"(,"money":0)" +
             record.substr(record.find(",\"levelProgress\"")),
         R"(/playerInfo: the key "money" appears twice)"},
        {record.substr(0, record.size() - 1) + R"(,"playerInfo":{}})",
         R"(/: the key "playerInfo" appears twice)"},
    };
    for (auto& [text, why] : cases) {
        gametest::LogCapture log;
        store.SetString(SaveManager::kSaveKey, text);
        if (!save) {
            LoadHub();
            Frames(1);
        } else {
            save->LoadSavedData();
        }
        EXPECT_EQ(player.currentMoney, 0) << why;
        EXPECT_EQ(player.currentWeapon, &guns[0]) << why;
        EXPECT_EQ(store.GetString(KeptCopies::Name(SaveManager::kCorruptKey, 0), ""), text) << why;
        EXPECT_EQ(log.Containing(why), 1) << why;
        store.DeleteKey(SaveManager::kCorruptKey);
        store.DeleteKey(SaveManager::kSaveKey);
    }
}

TEST_F(Save, AMendedRecordAppliesWhatItHoldsAndKeepsTheOriginalAside) {
    // No "music", money of the wrong type, and positions past the two-world table.
    std::string text = kRecord;
    // The lengths passed to replace must equal those of the searched texts, here 14 characters
    // with the trailing comma, or the result would no longer be valid JSON and would test the
    // wrong path.
    text.replace(text.find(R"("music":false,)"), 14, "");
    text.replace(text.find(R"("money":500)"), 11, R"("money":"500")");
    text.replace(text.find(R"("currentWorldFromPool":1)"), 24, R"("currentWorldFromPool":99)");
    text.replace(text.find(R"("currentLevelInWorld":1)"), 23, R"("currentLevelInWorld":99)");
    gametest::LogCapture log;
    Start(text.c_str());
    EXPECT_EQ(player.currentMoney, 0) << "the authored money";
    EXPECT_EQ(player.currentWorldFromPool, 1) << "held at the last world";
    EXPECT_EQ(player.currentLevelInWorld, 1) << "held at its last level";
    EXPECT_EQ(player.levelProgress, 6);
    EXPECT_EQ(player.currentWeapon, &guns[2]);
    EXPECT_FALSE(prefs->sound.current);
    EXPECT_EQ(store.GetString(SaveManager::kCorruptKey, ""), text);
    EXPECT_FALSE(store.HasKey(std::string(SaveManager::kCorruptKey) + ".1"))
        << "the start's saves keep no second copy";
    EXPECT_EQ(log.Containing("GameData"), 1);
    // The record written back reads without mending.
    const SaveData written = Stored();
    EXPECT_EQ(written.playerInfo.currentWorldFromPool, 1);
    EXPECT_EQ(written.playerInfo.levelProgress, 6);
}

TEST_F(Save, KeptCopiesNeverReplaceAnEarlierOneAndTheNewestTenStay) {
    Start(nullptr);
    gametest::LogCapture log;
    // Copy 0 goes under the plain key and copy i under the key with the suffix i. Twelve copies
    // with room for ten mean that 0 and 1 are dropped, when 10 and 11 arrive.
    for (int i = 0; i < 12; ++i) {
        store.SetString(SaveManager::kSaveKey, "not a record " + std::to_string(i));
        save->LoadSavedData();
    }
    const std::string base = SaveManager::kCorruptKey;
    EXPECT_FALSE(store.HasKey(base));
    EXPECT_FALSE(store.HasKey(base + ".1"));
    for (int i = 2; i < 12; ++i)
        EXPECT_EQ(store.GetString(base + "." + std::to_string(i), ""), "not a record " + std::to_string(i));
    // One line is logged for each dropped copy.
    EXPECT_EQ(log.Containing("the newest 10"), 2);
}

// A store crowded with old copies (thousands, by hand or by an old bug) is pruned to the newest
// ten in one write, not one write (and fsync) per copy, which froze the start for most of a minute.
TEST_F(Save, PruningThousandsOfKeptCopiesIsOneWrite) {
    struct Writes final : engine::KeyValueStore {
        int commits = 0;
        engine::SaveTrouble Commit() override {
            ++commits;
            return engine::SaveTrouble::None;
        }
    } counted;
    for (int i = 1; i <= 4000; ++i)
        counted.SetString(std::string(SaveManager::kCorruptKey) + "." + std::to_string(i), "old");
    counted.SetString(SaveManager::kSaveKey, "not a record");
    counted.commits = 0;
    world.SetStore(&counted);
    gametest::LogCapture log;
    LoadHub();
    Frames(1);
    world.SetStore(&store);
    int copies = 0;
    for (const std::string& k : counted.Keys())
        copies += k.rfind(SaveManager::kCorruptKey, 0) == 0;
    EXPECT_EQ(copies, 10);
    EXPECT_EQ(counted.GetString(std::string(SaveManager::kCorruptKey) + ".4001", ""), "not a record");
    EXPECT_LT(counted.commits, 12) << "the keep-aside, one prune and the start's saves";
    EXPECT_EQ(log.Containing("and 3988 more"), 1);
}

TEST_F(Save, ARecordThatCannotBeKeptAsideIsNeverWrittenOver) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("slowfire-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string text = kRecord;
    text.replace(text.find(R"("music":false,)"), 14, "");
    {
        engine::FileStore first((dir / "store.json").string());
        first.SetString(SaveManager::kSaveKey, text);
    }
    // Room for the record, not for a copy of it beside it.
    engine::FileStoreOptions tight;
    tight.maxBytes = fs::file_size(dir / "store.json") + 64;
    engine::FileStore file((dir / "store.json").string(), tight);
    world.SetStore(&file);
    gametest::LogCapture log;
    LoadHub();
    Frames(1);
    EXPECT_EQ(player.currentMoney, 500) << "what the record holds is still applied";
    guns[3].isAvalable = true;
    save->UpdateSavedData();
    world.SetStore(&store);
    EXPECT_EQ(file.trouble(), SaveTrouble::Full) << "the player is told";
    EXPECT_EQ(engine::FileStore((dir / "store.json").string()).GetString(SaveManager::kSaveKey, ""), text);
    EXPECT_EQ(log.Containing("not saved in this run"), 1);
    fs::remove_all(dir);
}

TEST_F(Save, ResetDeletesTheRecordAndQuitsOnlyWhenThereIsOne) {
    LoadHub();
    // Loading alone writes no record, so the first reset finds nothing to delete and must not
    // quit.
    ASSERT_FALSE(store.HasKey(SaveManager::kSaveKey));
    save->ResetProgress();
    EXPECT_FALSE(Application::quitRequested());
    // The first frame writes the record that the second reset then deletes.
    Frames(1);
    ASSERT_TRUE(store.HasKey(SaveManager::kSaveKey));
    save->ResetProgress();
    EXPECT_FALSE(store.HasKey(SaveManager::kSaveKey));
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
