/*
 * Moves progress, weapon flags and preference switches between the live game objects and one JSON
 * record in the key-value store. The Check methods copy either way, picked by their flag, and
 * share the saveData member. Loading fills saveData from live values, reads the stored text over
 * it and copies the result back to the game. Saving reads the stored text first, then lays the
 * live values on top and writes.
 */
#include "save/SaveManager.h"

#include <cassert>
#include <optional>
#include <string>

#include "engine/content/Types.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeptCopies.h"
#include "engine/platform/KeyValueStore.h"
#include "game/GameCore.h"
#include "save/PreferencesManager.h"
#include "ui/UIController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SaveManager);

Ref<SaveManager> SaveManager::instance;

namespace {
KeyValueStore& Store() {
    KeyValueStore* s = World::current().store();
    assert(s && "the world has no key-value store; call World::SetStore first");
    return *s;
}
}  // namespace

void SaveManager::Describe(Fields<SaveManager>& f) {
    f.Action("LoadSavedData", &SaveManager::LoadSavedData);
    f.Action("UpdateSavedData", &SaveManager::UpdateSavedData);
    f.Action("ResetProgress", &SaveManager::ResetProgress);
}

void SaveManager::OnCreate() {
    instance = this;
}

void SaveManager::OnStart() {
    // Has to come before the load: CheckPreferences returns at once without prefs, and the stored
    // switches would not reach the menu.
    if (UIController::instance) prefs = UIController::instance->prefsMenu;
    LoadSavedData();
}

namespace {
// Stored positions come from an older table or a hand edit; the director indexes with them.
void HoldInsideLevelTable(SaveData::PlayerInfo& i, std::vector<std::string>& mended) {
    if (!GameCore::instance || GameCore::instance->worlds.empty()) return;
    const auto& worlds = GameCore::instance->worlds;
    // The world is settled first because the level check below indexes worlds with it. With 3
    // worlds, a stored 5 becomes 2. FromJson clamps stored positions from 0, which the cast below
    // relies on.
    if (i.currentWorldFromPool >= int(worlds.size())) {
        mended.push_back("\"playerInfo.currentWorldFromPool\" " + std::to_string(i.currentWorldFromPool) +
                         " is past the level table; held at its last world");
        i.currentWorldFromPool = int(worlds.size()) - 1;
    }
    const int levels = int(worlds[size_t(i.currentWorldFromPool)].levels.size());
    if (levels > 0 && i.currentLevelInWorld >= levels) {
        mended.push_back("\"playerInfo.currentLevelInWorld\" " + std::to_string(i.currentLevelInWorld) +
                         " is past its world's levels; held at its last level");
        i.currentLevelInWorld = levels - 1;
    }
}
}  // namespace

bool SaveManager::ReadStoredRecord() {
    KeyValueStore& store = Store();
    std::optional<std::string> text = store.GetString(kSaveKey);
    if (!text) return false;
    SaveData::ReadResult read = SaveData::FromJson(*text, saveData);
    if (read.error.empty()) HoldInsideLevelTable(saveData.playerInfo, read.mended);
    // HoldInsideLevelTable adds to mended as well, so a text with a position past the table is
    // kept aside too.
    if (read.exact()) return true;
    KeepAside(*text, read.Summary(), read.error.empty());
    if (read.error.empty()) return true;
    // Comes after KeepAside, which must get its chance to copy the text before the key is deleted.
    store.DeleteKey(kSaveKey);
    return false;
}

bool SaveManager::KeepAside(const std::string& text, const std::string& why, bool usable) {
    KeyValueStore& store = Store();
    const std::string applied = usable ? "the rest of it is applied" : "starting from the authored values";
    // Loading does not rewrite a mended text, so the next save reads the same one again; this
    // avoids a second copy and log line.
    if (text == lastKept_) return true;
    lastKept_ = text;
    if (store.savingOff()) {
        // Nothing is written over it in this run, so it needs no copy.
        Log::Warning(std::string(kSaveKey) + ": the stored record " + why + "; " + applied);
        return true;
    }
    std::vector<std::string> keys = store.Keys();
    const std::string name = KeptCopies::NewName(kCorruptKey, keys);
    if (!store.SetString(name, text)) {
        // The text stays under kSaveKey, and nothing may be written over it in this run.
        store.TurnSavingOff(store.trouble());
        store.DeleteKey(name);
        Log::Error(std::string(kSaveKey) + ": the stored record " + why +
                   ", and it could not be kept under " + name + "; " + applied +
                   ", and the record is not saved in this run");
        return false;
    }
    // The list was taken before the copy was written, so the new name is added for Surplus to
    // count it.
    keys.push_back(name);
    const std::vector<std::string> surplus = KeptCopies::Surplus(kCorruptKey, keys, name);
    store.DeleteKeys(surplus);
    const std::string dropped = KeptCopies::List(surplus);
    Log::Warning(std::string(kSaveKey) + ": the stored record " + why + "; kept it under " + name +
                 (dropped.empty() ? std::string()
                                  : " (removed " + dropped + ": the newest " +
                                        std::to_string(KeptCopies::kKeep) + " copies are kept)") +
                 "; " + applied);
    return true;
}

void SaveManager::LoadSavedData() {
    if (!Store().HasKey(kSaveKey)) {
        UpdateSavedData();
        return;
    }
    // Values the stored text lacks keep their authored values: read it over the live data's record.
    saveData = SaveData{};
    CheckPlayerData(saveData, true);
    CheckPreferences(saveData, true);
    // These entries also give FromJson a flag to fall back on when a stored one is unusable. A gun
    // missing from the stored list has no entry after the read and keeps its authored flag.
    CheckWeapons(saveData, true);
    if (!ReadStoredRecord()) return;
    CheckPlayerData(saveData, false);
    CheckPreferences(saveData, false);
    CheckWeapons(saveData, false);
}

void SaveManager::UpdateSavedData() {
    // Starts from defaults, not from the last saveData, so what survives a save comes from the
    // stored text: the music switch, which CheckPreferences does not copy, and entries of weapons
    // not in allGuns.
    saveData = SaveData{};
    ReadStoredRecord();
    CheckPlayerData(saveData, true);
    CheckPreferences(saveData, true);
    CheckWeapons(saveData, true);
    SaveDataToJson();
}

void SaveManager::CheckPlayerData(const SaveData& /*save*/, bool set) {
    PlayerData& p = *GameCore::instance->playerData;
    SaveData::PlayerInfo& i = saveData.playerInfo;
    if (set) {
        i.money = p.currentMoney;
        i.currentWeaponName = p.currentWeapon ? p.currentWeapon->weaponName : std::string();
        i.currentWorldFromPool = p.currentWorldFromPool;
        i.currentLevelInWorld = p.currentLevelInWorld;
        i.levelProgress = p.levelProgress;
        i.chestProgress = p.chestDropProgress;
        return;
    }
    p.currentMoney = i.money;
    p.currentWorldFromPool = i.currentWorldFromPool;
    p.currentLevelInWorld = i.currentLevelInWorld;
    p.levelProgress = i.levelProgress;
    p.chestDropProgress = i.chestProgress;
    // The record names the weapon, so it is looked up again. The first match is taken; a name
    // without a match leaves the current weapon in place.
    for (WeaponData* gun : GameCore::instance->allGuns)
        if (gun && gun->weaponName == i.currentWeaponName) {
            p.currentWeapon = gun;
            break;
        }
}

void SaveManager::CheckPreferences(const SaveData& /*save*/, bool set) {
    // Without a menu the record keeps the switches it read, so a save carries them over unchanged.
    if (!prefs) return;
    SaveData::Preferences& r = saveData.preferences;
    if (set) {
        r.sound = prefs->sound.current;
        r.vibro = prefs->vibro.current;
    } else {
        prefs->sound.current = r.sound;
        prefs->vibro.current = r.vibro;
    }
}

void SaveManager::CheckWeapons(const SaveData& /*save*/, bool set) {
    std::vector<SaveData::WeaponInfo>& list = saveData.weaponInfo;
    const std::vector<WeaponData*>& guns = GameCore::instance->allGuns;
    // Saving with entries A and C and guns A and B updates A, appends B and leaves C as it was.
    // Loading changes the flags of guns that have an entry and leaves the others alone.
    for (size_t i = 0; i < guns.size(); ++i) {
        WeaponData* gun = guns[i];
        if (!gun) continue;
        bool matched = false;
        for (SaveData::WeaponInfo& e : list) {
            if (e.weaponName != gun->weaponName) continue;
            matched = true;
            if (set)
                e.isAvalable = gun->isAvalable;
            else
                gun->isAvalable = e.isAvalable;  // with several matches the last one wins
        }
        // By name, so a weapon added anywhere in allGuns (or moved) gets its own entry.
        if (set && !matched) list.push_back({gun->weaponName, gun->isAvalable});
    }
}

void SaveManager::SaveDataToJson() {
    Store().SetString(kSaveKey, saveData.ToJson());
}

void SaveManager::ResetProgress() {
    if (!Store().HasKey(kSaveKey)) return;
    Store().DeleteKey(kSaveKey);
    // The live objects still hold the old progress, and an UpdateSavedData after the delete would
    // write it back.
    Application::Quit();
}
