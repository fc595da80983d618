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

    /// The compact JSON text (no whitespace between tokens); every number reads back unchanged.
    std::string ToJson() const;
    /// Reads a stored text. Every key of the record must be present with its JSON type; keys the
    /// record does not have are ignored. Returns what is wrong, empty on success; on failure out is
    /// left as it was.
    static std::string FromJson(const std::string& text, SaveData& out);
};
