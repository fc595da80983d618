/*
 * Makes up the save record of a player who has won every level before the chosen one. It reads the
 * build list, finds the level and gun tables in the main scene's GameCore component, then replays
 * the wins in order, since the weapon in hand and the chest's fill depend on that order. The store
 * is written in the last step, so each error return leaves it untouched.
 */
#include "app/LevelStart.h"

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/Fields.h"
#include "engine/platform/KeyValueStore.h"
#include "save/SaveData.h"
#include "save/SaveManager.h"

namespace app {

using namespace engine;

namespace {

// Searches depth first, an object's own components before its children. The result points into the
// JSON passed in, so that document must outlive it.
const json* FindGameCore(const json& objects) {
    for (const json& o : objects) {
        if (o.contains("components"))
            for (const json& c : o["components"])
                if (c.value("type", "") == "GameCore" && c.contains("fields")) return &c["fields"];
        if (o.contains("children"))
            if (const json* f = FindGameCore(o["children"])) return f;
    }
    return nullptr;
}

}  // namespace

std::string PresetStoreAtLevel(KeyValueStore& store, int world, int level) {
    json build, main;
    if (std::string e = ReadJsonFile(Assets::FullPath("build.json"), build); !e.empty()) return e;
    const json scenes = build.value("scenes", json::array());
    if (scenes.size() < 2 || !scenes[1].is_string()) return "build.json: no main scene";
    if (std::string e = ReadJsonFile(Assets::FullPath(scenes[1].get<std::string>()), main); !e.empty())
        return e;
    if (!main.contains("objects")) return "the main scene has no objects";
    const json* core = FindGameCore(main["objects"]);
    if (!core) return "the main scene has no GameCore";
    const json worlds = core->value("worlds", json::array());
    // The world is tested before it is used as an index, so the order of these conditions matters.
    if (world < 0 || world >= static_cast<int>(worlds.size()) || level < 0 ||
        level >= static_cast<int>(worlds[static_cast<size_t>(world)].value("levels", json::array()).size()))
        return "--level " + std::to_string(world) + ":" + std::to_string(level) +
               " is not in the level table";

    std::vector<std::string> names;
    std::vector<bool> unlocked;
    for (const json& g : core->value("allGuns", json::array())) {
        json w;
        // A gun that cannot be read is left out of both lists, which keeps names[i] and
        // unlocked[i] about the same weapon.
        if (!g.is_string() || !ReadJsonFile(Assets::FullPath(g.get<std::string>()), w).empty()) continue;
        names.push_back(w["fields"].value("weaponName", ""));
        unlocked.push_back(w["fields"].value("isAvalable", false));
    }
    SaveData d;
    d.playerInfo.currentWorldFromPool = world;
    d.playerInfo.currentLevelInWorld = level;
    // The first weapon that is available from the start is in hand until a loot box replaces it.
    for (size_t i = 0; i < unlocked.size() && d.playerInfo.currentWeaponName.empty(); ++i)
        if (unlocked[i]) d.playerInfo.currentWeaponName = names[i];
    // The wins before this level, with their pay and loot boxes (each box hands out the next
    // locked weapon and puts it in hand).
    float chest = 0;
    for (int w = 0; w <= world; ++w) {
        const json levels = worlds[static_cast<size_t>(w)].value("levels", json::array());
        // Earlier worlds count in full, the chosen one only up to the level before: for 1:2, with
        // five levels in world 0, that makes 5 + 2 = 7 wins.
        for (int l = 0; l < static_cast<int>(levels.size()) && (w < world || l < level); ++l) {
            const json& row = levels[static_cast<size_t>(l)];
            ++d.playerInfo.levelProgress;
            d.playerInfo.money += row.value("moneyForWin", 100);
            // A level marked with a box fills the chest at once; others add their share. At the
            // default of 5, the twentieth win reaches 100 and opens a box.
            chest = row.value("lootboxOnLevel", false) ? 100.0f : chest + row.value("lootboxPrecent", 5.0f);
            if (chest >= 100) {
                // Anything above 100 is dropped, and the chest empties even when no locked weapon
                // is left to hand out.
                chest = 0;
                for (size_t i = 0; i < unlocked.size(); ++i)
                    if (!unlocked[i]) {
                        unlocked[i] = true;
                        d.playerInfo.currentWeaponName = names[i];
                        break;
                    }
            }
        }
    }
    d.playerInfo.chestProgress = chest;
    for (size_t i = 0; i < names.size(); ++i)
        d.weaponInfo.push_back({names[i], static_cast<bool>(unlocked[i])});
    store.SetString(SaveManager::kSaveKey, d.ToJson());
    return "";
}

}  // namespace app
