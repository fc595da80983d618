#pragma once
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "save/SaveData.h"

class PreferencesManager;

/// Applies the stored record to the live data once at start and rewrites it at every save. Every
/// save re-reads the stored text first, so whatever the copy rules leave alone (entries of weapons
/// no longer in the game) survives unchanged.
///
/// A stored text is never lost: one the reader had to mend (a missing or wrong-typed value, a
/// position past the level table) or could not read at all is first kept aside under
/// kCorruptKey or a new number after it (the newest ten are kept), with one log line. If it cannot
/// be kept aside, the store writes nothing more in this run (the player is told).
class SaveManager final : public engine::Component {
  public:
    static engine::Ref<SaveManager> instance;
    /// Key-value store key of the record.
    static constexpr const char* kSaveKey = "GameData";
    /// Where a stored text that needed mending is kept aside (then "GameData.corrupt.1", ...).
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
    /// writes a first record when there is none. A value the text lacks keeps its authored value;
    /// a text that is no record at all applies nothing.
    void LoadSavedData();
    /// Rewrites the stored record from the live data.
    void UpdateSavedData();
    /// Progress: set true copies live to record, false record to live. `save` is not read.
    void CheckPlayerData(const SaveData& save, bool set);
    /// Sound and vibration switches (the music switch is not part of the record's rules).
    void CheckPreferences(const SaveData& save, bool set);
    /// Weapons' unlocked flags, matched by exact name; a weapon with no entry of its name gets one
    /// appended at the next save, wherever it stands in allGuns.
    void CheckWeapons(const SaveData& save, bool set);
    /// Writes saveData as JSON text under "GameData".
    void SaveDataToJson();
    /// Deletes the stored record and quits; nothing without a record.
    void ResetProgress();

  private:
    /// Reads the stored record over saveData, with positions held inside the level table. False
    /// when there is none or it is no record at all (then it is kept aside and removed from
    /// kSaveKey); a text that needed mending is kept aside and the mended record is used.
    bool ReadStoredRecord();
    /// Copies text to the next kept-aside key; false when the store could not take it.
    bool KeepAside(const std::string& text, const std::string& why, bool usable);

    /// The last text kept aside: a save that re-reads it before it is rewritten keeps no second copy.
    std::string lastKept_;
};
