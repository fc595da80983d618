#pragma once
#include <string>
#include <vector>

/// The saved record: progress, one entry per weapon and the settings switches. Its fields, in
/// order, are the keys and key order of the stored JSON text.
struct SaveData {
    struct PlayerInfo {
        int money = 0;
        std::string currentWeaponName;
        int currentWorldFromPool = 0;
        int currentLevelInWorld = 0;
        float chestProgress = 0;
        int levelProgress = 0;
        bool operator==(const PlayerInfo&) const = default;
    };
    struct WeaponInfo {
        std::string weaponName;
        bool isAvalable = false;
        bool operator==(const WeaponInfo&) const = default;
    };
    struct Preferences {
        bool music = true;
        bool sound = true;
        bool vibro = true;
        bool operator==(const Preferences&) const = default;
    };

    PlayerInfo playerInfo;
    std::vector<WeaponInfo> weaponInfo;
    Preferences preferences;

    bool operator==(const SaveData&) const = default;

    /// What a read of a stored text found.
    struct ReadResult {
        /// Set when the text is not a record at all (not JSON, nested too deep, a key written twice
        /// in one object, not an object): nothing was read.
        std::string error;
        /// One line per value the text did not hold the way the record writes it (missing, of the
        /// wrong type, out of range, a key the record does not have); each kept out's value or
        /// was clamped. Empty for a text this record wrote.
        std::vector<std::string> mended;
        bool exact() const { return error.empty() && mended.empty(); }
        /// The error or the mended lines, "; "-separated (for log lines and test messages).
        std::string Summary() const;
    };

    /// The compact JSON text (no whitespace between tokens); every number reads back unchanged.
    std::string ToJson() const;
    /// Reads a stored text over out, key by key: a value of the right type replaces out's,
    /// clamped to what the game can hold (counts and money 0..INT_MAX, positions from 0, loot-box
    /// progress 0..100); a missing or wrong-typed value keeps out's. A "weaponInfo" array
    /// replaces out's list; entries without a name are dropped, and an entry whose flag is
    /// unusable takes the flag of out's entry of that name (false when there is none). Whatever
    /// is read, ToJson writes a text that reads back exactly.
    static ReadResult FromJson(const std::string& text, SaveData& out);
};
