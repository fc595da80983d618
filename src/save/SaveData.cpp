#include "save/SaveData.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include "engine/core/Json.h"

using engine::Excerpt;
using engine::ordered_json;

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

// Reads one record level, noting every value it could not take as written.
class Reader {
  public:
    Reader(std::vector<std::string>& mended, std::string where) : mended_(mended), where_(std::move(where)) {}

    // Keys the record does not have are noted: a save would drop them, so the text is kept aside.
    void Unknown(const ordered_json& obj, std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ours = false;
            for (const char* k : known)
                ours = ours || it.key() == k;
            if (!ours) Note(it.key(), "is not a key of the record");
        }
    }

    // An int clamped to [0, INT_MAX]: every int of the record counts something up from 0.
    void Count(const ordered_json& obj, const char* key, int& out) {
        const ordered_json* v = Find(obj, key);
        if (!v) return;
        if (!v->is_number_integer()) return Note(key, "is not a whole number");
        if (v->is_number_unsigned()) {
            const uint64_t u = v->get<uint64_t>();
            out = u > uint64_t(INT_MAX) ? INT_MAX : int(u);
            if (u > uint64_t(INT_MAX)) Note(key, "is above the largest int; clamped");
            return;
        }
        const int64_t i = v->get<int64_t>();
        out = i < 0 ? 0 : i > INT_MAX ? INT_MAX : int(i);
        if (i < 0 || i > INT_MAX) Note(key, "is out of range; clamped");
    }

    void Percent(const ordered_json& obj, const char* key, float& out) {
        const ordered_json* v = Find(obj, key);
        if (!v) return;
        if (!v->is_number()) return Note(key, "is not a number");
        const double d = v->get<double>();
        // NaN cannot come from JSON text, but the comparisons below would also clamp it to 0.
        out = d > 100 ? 100.0f : d > 0 ? float(d) : 0.0f;
        if (!(d >= 0 && d <= 100)) Note(key, "is outside 0..100; clamped");
    }

    void Bool(const ordered_json& obj, const char* key, bool& out) {
        if (const ordered_json* v = Find(obj, key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Note(key, "is not true or false");
        }
    }

    bool String(const ordered_json& obj, const char* key, std::string& out) {
        const ordered_json* v = Find(obj, key);
        if (!v) return false;
        if (!v->is_string()) {
            Note(key, "is not a string");
            return false;
        }
        out = v->get<std::string>();
        return true;
    }

    const ordered_json* Find(const ordered_json& obj, const char* key) {
        auto it = obj.find(key);
        if (it != obj.end()) return &*it;
        Note(key, "is missing");
        return nullptr;
    }

    // An empty key names the level itself ("weaponInfo[2]").
    void Note(const std::string& key, const char* what) {
        const std::string name =
            key.empty() && !where_.empty() ? where_.substr(0, where_.size() - 1) : where_ + key;
        mended_.push_back("\"" + Excerpt(name) + "\" " + what);
    }

  private:
    std::vector<std::string>& mended_;
    std::string where_;
};

void ReadPlayer(const ordered_json& o, SaveData::PlayerInfo& p, std::vector<std::string>& mended) {
    Reader r(mended, "playerInfo.");
    r.Unknown(o, {"money", "currentWeaponName", "currentWorldFromPool", "currentLevelInWorld",
                  "chestProgress", "levelProgress"});
    r.Count(o, "money", p.money);
    r.String(o, "currentWeaponName", p.currentWeaponName);
    r.Count(o, "currentWorldFromPool", p.currentWorldFromPool);
    r.Count(o, "currentLevelInWorld", p.currentLevelInWorld);
    r.Percent(o, "chestProgress", p.chestProgress);
    r.Count(o, "levelProgress", p.levelProgress);
}

void ReadWeapons(const ordered_json& list, std::vector<SaveData::WeaponInfo>& out,
                 std::vector<std::string>& mended) {
    std::vector<SaveData::WeaponInfo> read;
    for (size_t i = 0; i < list.size(); ++i) {
        const ordered_json& e = list[i];
        Reader r(mended, "weaponInfo[" + std::to_string(i) + "].");
        if (!e.is_object()) {
            r.Note("", "is not an object; dropped");
            continue;
        }
        r.Unknown(e, {"weaponName", "isAvalable"});
        SaveData::WeaponInfo w;
        if (!r.String(e, "weaponName", w.weaponName)) {
            r.Note("", "has no name; dropped");
            continue;
        }
        // The flag the game held for this name before the read, if the text's is unusable.
        for (const SaveData::WeaponInfo& before : out)
            if (before.weaponName == w.weaponName) w.isAvalable = before.isAvalable;
        r.Bool(e, "isAvalable", w.isAvalable);
        read.push_back(std::move(w));
    }
    out = std::move(read);
}

void ReadPreferences(const ordered_json& o, SaveData::Preferences& p, std::vector<std::string>& mended) {
    Reader r(mended, "preferences.");
    r.Unknown(o, {"music", "sound", "vibro"});
    r.Bool(o, "music", p.music);
    r.Bool(o, "sound", p.sound);
    r.Bool(o, "vibro", p.vibro);
}

}  // namespace

std::string SaveData::ToJson() const {
    ordered_json player = ordered_json::object();
    player["money"] = playerInfo.money;
    player["currentWeaponName"] = playerInfo.currentWeaponName;
    player["currentWorldFromPool"] = playerInfo.currentWorldFromPool;
    player["currentLevelInWorld"] = playerInfo.currentLevelInWorld;
    // Held to what the reader takes back, so an infinity can never be written as null.
    const float chest = playerInfo.chestProgress;
    player["chestProgress"] = ShortestFloat(chest > 100 ? 100.0f : chest > 0 ? chest : 0.0f);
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

std::string SaveData::ReadResult::Summary() const {
    if (!error.empty()) return error;
    std::string out;
    for (const std::string& m : mended)
        out += (out.empty() ? "" : "; ") + m;
    return out;
}

SaveData::ReadResult SaveData::FromJson(const std::string& text, SaveData& out) {
    ReadResult result;
    ordered_json root;
    // Bounded before anything is built: a deep text would otherwise be copied recursively, and a
    // repeated key would silently pick one of two values.
    if (std::string e = engine::ParseJson(text, root); !e.empty()) {
        result.error = "is not valid: " + e;
        return result;
    }
    if (!root.is_object()) {
        result.error = "is not a JSON object";
        return result;
    }
    std::vector<std::string>& mended = result.mended;
    Reader r(mended, "");
    r.Unknown(root, {"playerInfo", "weaponInfo", "preferences"});
    if (const ordered_json* part = r.Find(root, "playerInfo")) {
        if (part->is_object())
            ReadPlayer(*part, out.playerInfo, mended);
        else
            r.Note("playerInfo", "is not an object");
    }
    if (const ordered_json* part = r.Find(root, "weaponInfo")) {
        if (part->is_array())
            ReadWeapons(*part, out.weaponInfo, mended);
        else
            r.Note("weaponInfo", "is not an array");
    }
    if (const ordered_json* part = r.Find(root, "preferences")) {
        if (part->is_object())
            ReadPreferences(*part, out.preferences, mended);
        else
            r.Note("preferences", "is not an object");
    }
    return result;
}
