#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "save/SaveData.h"

class PreferencesManager;

/// Applies the stored record to the live data once at start and rewrites it at every save. Every
/// save re-reads the stored text first, so whatever the copy rules leave alone (entries of weapons
/// no longer in the game) survives unchanged.
class SaveManager final : public engine::Component {
  public:
    static engine::Ref<SaveManager> instance;
    /// Key-value store key of the record.
    static constexpr const char* kSaveKey = "GameData";
    /// Where a stored text that is not a valid record is kept aside.
    static constexpr const char* kCorruptKey = "GameData.corrupt";

  private:
    engine::Ref<PreferencesManager> prefs;

  public:
    /// The record read or written last.
    SaveData saveData;

    static void Describe(engine::Fields<SaveManager>& f);

    void OnCreate() override;
    void OnStart() override;

    /// Applies the stored record (progress, current weapon, sound, vibration, unlocked flags), or
    /// writes a first record when there is none. A bad record applies nothing and is kept aside.
    void LoadSavedData();
    /// Rewrites the stored record from the live data.
    void UpdateSavedData();
    /// Progress: set true copies live to record, false record to live. `save` is not read.
    void CheckPlayerData(const SaveData& save, bool set);
    /// Sound and vibration switches (the music switch is not part of the record's rules).
    void CheckPreferences(const SaveData& save, bool set);
    /// Weapons' unlocked flags, matched by exact name; new weapons are appended by position.
    void CheckWeapons(const SaveData& save, bool set);
    /// Writes saveData as JSON text under "GameData".
    void SaveDataToJson();
    /// Deletes the stored record and quits; nothing without a record.
    void ResetProgress();

  private:
    /// Parses the stored record into saveData. False when there is none or it is not valid; a bad
    /// text is logged, moved to kCorruptKey and removed from kSaveKey.
    bool ReadStoredRecord();
};
