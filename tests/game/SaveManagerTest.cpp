#include <gtest/gtest.h>

#include "HubFixture.h"
#include "engine/platform/Application.h"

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
        if (stored) store.SetString(SaveManager::kSaveKey, stored);
        LoadHub();
        Frames(1);
    }
    std::string StoredText() { return store.GetString(SaveManager::kSaveKey, "<none>"); }
};

TEST_F(Save, TheFirstStartWritesTheAuthoredRecordWithOneEntryPerWeapon) {
    LoadHub();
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
    // the unconnected music flag survive, and the weapon past the list's end got its entry.
    const std::string text = kRecord;
    const std::string withBow = text.substr(0, text.find("],\"preferences\"")) +
                                R"(,{"weaponName":"Bow","isAvalable":false})" +
                                text.substr(text.find("],\"preferences\""));
    EXPECT_EQ(StoredText(), withBow);
}

TEST_F(Save, AWeaponAddedAtTheEndKeepsItsAuthoredFlagUntilItsFirstSave) {
    guns[4].isAvalable = true;
    Start(kRecord);
    EXPECT_TRUE(guns[4].isAvalable);
    const SaveData saved = Stored();
    ASSERT_EQ(saved.weaponInfo.size(), 5u);
    EXPECT_EQ(saved.weaponInfo[4], (SaveData::WeaponInfo{"Bow", true}));
}

TEST_F(Save, AnUnknownCurrentWeaponNameKeepsTheAuthoredWeapon) {
    for (const char* name : {"", "Minigun", "rifle"}) {
        SaveData record;
        record.playerInfo.currentWeaponName = name;
        player.currentWeapon = &guns[1];
        store.SetString(SaveManager::kSaveKey, record.ToJson());
        if (!save) LoadHub();
        save->LoadSavedData();
        EXPECT_EQ(player.currentWeapon, &guns[1]) << '"' << name << '"';
    }
}

TEST_F(Save, WithSeveralEntriesForOneWeaponTheLastWinsOnLoadAndAllFollowOnSave) {
    SaveData record;
    record.weaponInfo = {{"Rifle", true}, {"Pistol", true}, {"Rifle", false}};
    guns[2].isAvalable = true;
    Start(record.ToJson().c_str());
    EXPECT_FALSE(guns[2].isAvalable);
    guns[2].isAvalable = true;
    save->UpdateSavedData();
    const SaveData saved = Stored();
    EXPECT_EQ(saved.weaponInfo[0], (SaveData::WeaponInfo{"Rifle", true}));
    EXPECT_EQ(saved.weaponInfo[2], (SaveData::WeaponInfo{"Rifle", true}));
    // Positional append: entries 0..2 exist, so only Sniper and Bow are added.
    ASSERT_EQ(saved.weaponInfo.size(), 5u);
    EXPECT_EQ(saved.weaponInfo[3].weaponName, "Sniper");
    EXPECT_EQ(saved.weaponInfo[4].weaponName, "Bow");
}

TEST_F(Save, ABadRecordAppliesNothingIsKeptAsideAndAFreshRecordIsWritten) {
    const std::string bad[] = {
        R"({"playerInfo":{"money":500)",
        R"({"playerInfo":{"money":"500","currentWeaponName":"Rifle"},"weaponInfo":[],"preferences":{}})",
        std::string(kRecord).replace(std::string(kRecord).find(R"("vibro":true)"), 12, R"("vibro":1)"),
        R"({"weaponInfo":[],"preferences":{"music":true,"sound":false,"vibro":true}})"};
    for (const std::string& text : bad) {
        World fresh;  // a new process start
        InitEngine(fresh, EngineOptions{});
        MemoryStore freshStore;
        fresh.SetStore(&freshStore);
        freshStore.SetString(SaveManager::kSaveKey, text);
        player = PlayerData{};
        player.currentWeapon = &guns[0];
        SaveManager::instance = nullptr;
        gametest::LogCapture log;
        {
            Object& o = Object::Create("Director");
            o.SetActive(false);
            GameCore& c = o.AddComponent<GameCore>();
            c.SetEnabled(false);
            c.playerData = &player;
            c.allGuns = core->allGuns;
            o.SetActive(true);
        }
        ASSERT_EQ(fresh.LoadSceneNow("game/hub.json"), "");
        fresh.Run(1);
        EXPECT_EQ(player.currentMoney, 0) << text;
        EXPECT_EQ(player.currentWeapon, &guns[0]);
        EXPECT_EQ(freshStore.GetString(SaveManager::kCorruptKey, ""), text);
        int lines = 0;
        for (auto& l : log.lines)
            lines += l.find("GameData") != std::string::npos;
        EXPECT_EQ(lines, 1) << text;
        SaveData written;
        ASSERT_EQ(SaveData::FromJson(freshStore.GetString(SaveManager::kSaveKey, ""), written), "");
        EXPECT_EQ(written.playerInfo.currentWeaponName, "Pistol");
        EXPECT_EQ(written.weaponInfo.size(), 5u);
        fresh.SetStore(nullptr);
    }
}

TEST_F(Save, ResetDeletesTheRecordAndQuitsOnlyWhenThereIsOne) {
    LoadHub();
    ASSERT_FALSE(store.HasKey(SaveManager::kSaveKey));
    save->ResetProgress();
    EXPECT_FALSE(Application::quitRequested());
    Frames(1);
    ASSERT_TRUE(store.HasKey(SaveManager::kSaveKey));
    save->ResetProgress();
    EXPECT_FALSE(store.HasKey(SaveManager::kSaveKey));
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
