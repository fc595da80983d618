#include "save/SaveData.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

// The float's shortest decimal form as a double, so the text shows 95.1 rather than
// 95.09999847412109 and still reads back as the same float.
double ShortestFloat(float v) {
    char buf[32];
#if defined(__cpp_lib_to_chars)
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    *res.ptr = '\0';
#else
    // Emscripten's libc++ has no floating-point to_chars: the fewest correctly rounded digits
    // that read back as the same float are the same shortest form.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
#endif
    return std::strtod(buf, nullptr);
}

std::string Member(const ordered_json& obj, const char* key, const ordered_json*& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return std::string("missing \"") + key + "\"";
    out = &*it;
    return {};
}

std::string ReadInt(const ordered_json& obj, const char* key, int& out) {
    const ordered_json* v = nullptr;
    if (auto err = Member(obj, key, v); !err.empty()) return err;
    if (!v->is_number_integer()) return std::string("\"") + key + "\" is not an integer";
    if (v->is_number_unsigned()) {
        if (v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return std::string("\"") + key + "\" is out of range";
    } else {
        const int64_t i = v->get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return std::string("\"") + key + "\" is out of range";
    }
    out = v->get<int>();
    return {};
}

std::string ReadFloat(const ordered_json& obj, const char* key, float& out) {
    const ordered_json* v = nullptr;
    if (auto err = Member(obj, key, v); !err.empty()) return err;
    if (!v->is_number()) return std::string("\"") + key + "\" is not a number";
    out = static_cast<float>(v->get<double>());
    return {};
}

std::string ReadBool(const ordered_json& obj, const char* key, bool& out) {
    const ordered_json* v = nullptr;
    if (auto err = Member(obj, key, v); !err.empty()) return err;
    if (!v->is_boolean()) return std::string("\"") + key + "\" is not true or false";
    out = v->get<bool>();
    return {};
}

std::string ReadString(const ordered_json& obj, const char* key, std::string& out) {
    const ordered_json* v = nullptr;
    if (auto err = Member(obj, key, v); !err.empty()) return err;
    if (!v->is_string()) return std::string("\"") + key + "\" is not a string";
    out = v->get<std::string>();
    return {};
}

std::string ReadObject(const ordered_json& obj, const char* key, const ordered_json*& out) {
    if (auto err = Member(obj, key, out); !err.empty()) return err;
    if (!out->is_object()) return std::string("\"") + key + "\" is not an object";
    return {};
}

// Stops at the first failing read: `err` keeps that read's message.
#define SAVE_READ(call)               \
    if (err = (call); !err.empty()) { \
        return err;                   \
    }

std::string ReadPlayer(const ordered_json& o, SaveData::PlayerInfo& p) {
    std::string err;
    SAVE_READ(ReadInt(o, "money", p.money));
    SAVE_READ(ReadString(o, "currentWeaponName", p.currentWeaponName));
    SAVE_READ(ReadInt(o, "currentWorldFromPool", p.currentWorldFromPool));
    SAVE_READ(ReadInt(o, "currentLevelInWorld", p.currentLevelInWorld));
    SAVE_READ(ReadFloat(o, "chestProgress", p.chestProgress));
    SAVE_READ(ReadInt(o, "levelProgress", p.levelProgress));
    return {};
}

std::string ReadWeapons(const ordered_json& root, std::vector<SaveData::WeaponInfo>& out) {
    const ordered_json* list = nullptr;
    if (auto err = Member(root, "weaponInfo", list); !err.empty()) return err;
    if (!list->is_array()) return "\"weaponInfo\" is not an array";
    out.clear();
    for (size_t i = 0; i < list->size(); ++i) {
        const ordered_json& e = (*list)[i];
        if (!e.is_object()) return "\"weaponInfo\"[" + std::to_string(i) + "] is not an object";
        SaveData::WeaponInfo w;
        std::string err;
        SAVE_READ(ReadString(e, "weaponName", w.weaponName));
        SAVE_READ(ReadBool(e, "isAvalable", w.isAvalable));
        out.push_back(std::move(w));
    }
    return {};
}

std::string ReadPreferences(const ordered_json& o, SaveData::Preferences& p) {
    std::string err;
    SAVE_READ(ReadBool(o, "music", p.music));
    SAVE_READ(ReadBool(o, "sound", p.sound));
    SAVE_READ(ReadBool(o, "vibro", p.vibro));
    return {};
}

}  // namespace

std::string SaveData::ToJson() const {
    ordered_json player = ordered_json::object();
    player["money"] = playerInfo.money;
    player["currentWeaponName"] = playerInfo.currentWeaponName;
    player["currentWorldFromPool"] = playerInfo.currentWorldFromPool;
    player["currentLevelInWorld"] = playerInfo.currentLevelInWorld;
    player["chestProgress"] = ShortestFloat(playerInfo.chestProgress);
    player["levelProgress"] = playerInfo.levelProgress;
    ordered_json weapons = ordered_json::array();
    for (const WeaponInfo& w : weaponInfo) {
        ordered_json e = ordered_json::object();
        e["weaponName"] = w.weaponName;
        e["isAvalable"] = w.isAvalable;
        weapons.push_back(std::move(e));
    }
    ordered_json prefs = ordered_json::object();
    prefs["music"] = preferences.music;
    prefs["sound"] = preferences.sound;
    prefs["vibro"] = preferences.vibro;
    ordered_json root = ordered_json::object();
    root["playerInfo"] = std::move(player);
    root["weaponInfo"] = std::move(weapons);
    root["preferences"] = std::move(prefs);
    // Replace invalid UTF-8 in names rather than throw: a save must always produce a text.
    return root.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::string SaveData::FromJson(const std::string& text, SaveData& out) {
    const ordered_json root = ordered_json::parse(text, nullptr, false);
    if (root.is_discarded()) return "not JSON";
    if (!root.is_object()) return "not a JSON object";
    SaveData read;
    std::string err;
    const ordered_json* part = nullptr;
    SAVE_READ(ReadObject(root, "playerInfo", part));
    SAVE_READ(ReadPlayer(*part, read.playerInfo));
    SAVE_READ(ReadWeapons(root, read.weaponInfo));
    SAVE_READ(ReadObject(root, "preferences", part));
    SAVE_READ(ReadPreferences(*part, read.preferences));
    out = std::move(read);
    return {};
}
