#include "save/SaveManager.h"

#include <cassert>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "game/GameCore.h"
#include "save/PreferencesManager.h"
#include "ui/UIController.h"

using namespace engine;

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
    if (UIController::instance) prefs = UIController::instance->prefsMenu;
    LoadSavedData();
}

bool SaveManager::ReadStoredRecord() {
    KeyValueStore& store = Store();
    std::optional<std::string> text = store.GetString(kSaveKey);
    if (!text) return false;
    std::string err = SaveData::FromJson(*text, saveData);
    if (err.empty()) return true;
    // Keep the player's text for inspection instead of silently overwriting it with a new record.
    store.SetString(kCorruptKey, *text);
    store.DeleteKey(kSaveKey);
    Log::Warning(std::string(kSaveKey) + ": the stored record is not valid (" + err + "); kept under " +
                 kCorruptKey + ", starting from the authored values");
    return false;
}

void SaveManager::LoadSavedData() {
    if (!Store().HasKey(kSaveKey)) {
        UpdateSavedData();
        return;
    }
    if (!ReadStoredRecord()) return;
    CheckPlayerData(saveData, false);
    CheckPreferences(saveData, false);
    CheckWeapons(saveData, false);
}

void SaveManager::UpdateSavedData() {
    if (!ReadStoredRecord()) saveData = SaveData{};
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
    for (WeaponData* gun : GameCore::instance->allGuns)
        if (gun && gun->weaponName == i.currentWeaponName) {
            p.currentWeapon = gun;
            break;
        }
}

void SaveManager::CheckPreferences(const SaveData& /*save*/, bool set) {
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
    for (size_t i = 0; i < guns.size(); ++i) {
        WeaponData* gun = guns[i];
        if (!gun) continue;
        for (SaveData::WeaponInfo& e : list) {
            if (e.weaponName != gun->weaponName) continue;
            if (set)
                e.isAvalable = gun->isAvalable;
            else
                gun->isAvalable = e.isAvalable;  // with several matches the last one wins
        }
        // Positional: an empty list gets one entry per weapon; later, only weapons past its end.
        if (set && list.size() < i + 1) list.push_back({gun->weaponName, gun->isAvalable});
    }
}

void SaveManager::SaveDataToJson() {
    Store().SetString(kSaveKey, saveData.ToJson());
}

void SaveManager::ResetProgress() {
    if (!Store().HasKey(kSaveKey)) return;
    Store().DeleteKey(kSaveKey);
    Application::Quit();
}
