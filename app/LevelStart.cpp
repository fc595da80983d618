/*
 * Makes up the save of a player who has won every level before a chosen one and puts it in the
 * key-value store. The build list leads to the main scene, the scene to its GameCore fields, and
 * those fields, read with the game's codec, to the level table and the weapons. The earlier wins
 * are then replayed in order, since money, chest progress and unlocks each build on the level
 * before. An error returns its text before the single store write at the end, so a failed call
 * leaves the store as it was.
 */
#include "app/LevelStart.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/Fields.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Json.h"
#include "engine/platform/KeyValueStore.h"
#include "game/GameCore.h"
#include "game/WeaponData.h"
#include "save/SaveData.h"
#include "save/SaveManager.h"

namespace app {

using namespace engine;

namespace {

// The director's fields in the main scene and their JSON path: the first GameCore, depth first.
// The walk is iterative and checks every type, as the file is only known to be JSON.
const json* FindGameCore(const json& scene, std::string& where) {
    // One list of objects still being walked: the list, the index to visit next and the list's
    // JSON path. A stack of these replaces recursion, so deep nesting grows the vector and not the
    // call stack.
    struct Step {
        const json* list;
        size_t next;
        std::string path;
    };
    if (!scene.is_object() || !scene.contains("objects")) return nullptr;
    std::vector<Step> todo{{&scene["objects"], 0, "/objects"}};
    while (!todo.empty()) {
        // This reference dies when the push at the end of the loop body grows the vector, so the
        // path is copied into `at` first and `s` is not touched after the push.
        Step& s = todo.back();
        if (!s.list->is_array() || s.next >= s.list->size()) {
            todo.pop_back();
            continue;
        }
        // Advanced before going down into the children, so that once their list is popped the walk
        // resumes at the next sibling.
        const size_t i = s.next++;
        const json& o = (*s.list)[i];
        const std::string at = s.path + "/" + std::to_string(i);
        if (!o.is_object()) continue;
        if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
            for (size_t c = 0; c < cs->size(); ++c) {
                const json& comp = (*cs)[c];
                if (comp.is_object() && comp.contains("type") && comp["type"] == "GameCore" &&
                    comp.contains("fields") && comp["fields"].is_object()) {
                    where = at + "/components/" + std::to_string(c) + "/fields";
                    return &comp["fields"];
                }
            }
        // The type of `children` is not tested here: a value that is not an array is popped on the
        // next turn. A find one level down gives a path such as
        // /objects/0/children/2/components/1/fields.
        if (auto ch = o.find("children"); ch != o.end()) todo.push_back({&*ch, 0, at + "/children"});
    }
    return nullptr;
}

// One field of the director read with the game's own codec, so broken content gives the error the
// game would give (a weapon file that does not load names that file).
template <class T>
std::string ReadCoreField(const json& core, const char* name, const std::string& file,
                          const std::string& where, T& out) {
    // An absent field is no error and leaves `out` as it was. Without "worlds" the table stays
    // empty, and the level check then refuses any level.
    if (!core.contains(name)) return {};
    LoadContext ctx;
    ctx.file = file;
    const std::string path = where + "/" + name;
    std::string err = FieldCodec<T>::Read(out, core[name], ctx, path);
    if (err.empty()) return {};
    // The path is put in front only when the codec's error does not already start with it, so it
    // is not printed twice.
    return file + ": " + (err.rfind(path, 0) == 0 ? err : path + ": " + err);
}

}  // namespace

std::string PresetStoreAtLevel(KeyValueStore& store, int world, int level, const std::string& weapon) {
    json build, main;
    if (std::string e = ReadJsonFile(Assets::FullPath("build.json"), build); !e.empty()) return e;
    const json* scenes = build.is_object() && build.contains("scenes") ? &build["scenes"] : nullptr;
    if (!scenes || !scenes->is_array() || scenes->size() < 2 || !(*scenes)[1].is_string())
        return "build.json: /scenes: no main scene";
    const std::string mainFile = (*scenes)[1].get<std::string>();
    if (std::string e = ReadJsonFile(Assets::FullPath(mainFile), main); !e.empty()) return e;
    std::string where;
    const json* core = FindGameCore(main, where);
    if (!core) return mainFile + ": the main scene has no GameCore";
    std::vector<GameCore::WorldData> worlds;
    std::vector<WeaponData*> guns;
    if (std::string e = ReadCoreField(*core, "worlds", mainFile, where, worlds); !e.empty()) return e;
    if (std::string e = ReadCoreField(*core, "allGuns", mainFile, where, guns); !e.empty()) return e;
    // The order matters: the world is proved in range before it indexes the table for the level
    // count.
    if (world < 0 || world >= static_cast<int>(worlds.size()) || level < 0 ||
        level >= static_cast<int>(worlds[static_cast<size_t>(world)].levels.size()))
        return "--level " + std::to_string(world) + ":" + std::to_string(level) +
               " is not in the level table";

    // These two lists run in parallel. Null guns are left out of both, so an index here may differ
    // from the one in `guns`.
    std::vector<std::string> names;
    std::vector<bool> unlocked;
    for (const WeaponData* g : guns) {
        if (!g) continue;
        names.push_back(g->weaponName);
        unlocked.push_back(g->isAvalable);
    }
    SaveData d;
    d.playerInfo.currentWorldFromPool = world;
    d.playerInfo.currentLevelInWorld = level;
    for (size_t i = 0; i < unlocked.size() && d.playerInfo.currentWeaponName.empty(); ++i)
        if (unlocked[i]) d.playerInfo.currentWeaponName = names[i];
    // The wins before this level, with their pay and loot boxes (each box hands out the next
    // locked weapon and puts it in hand).
    float chest = 0;
    // Earlier worlds count in full, the chosen one only up to the level: for 1:2 that is all of
    // world 0, then levels 0 and 1 of world 1.
    for (int w = 0; w <= world; ++w) {
        const auto& levels = worlds[static_cast<size_t>(w)].levels;
        for (int l = 0; l < static_cast<int>(levels.size()) && (w < world || l < level); ++l) {
            const GameCore::WorldData::LevelData& row = levels[static_cast<size_t>(l)];
            ++d.playerInfo.levelProgress;
            d.playerInfo.money =
                int(std::clamp<long long>(0LL + d.playerInfo.money + row.moneyForWin, 0, INT_MAX));
            // A level with its own box fills the chest at once. Any excess is dropped: 80 + 30 =
            // 110 opens a box and leaves 0, not 10. With no weapon left to unlock, the box only
            // empties the chest.
            chest = row.lootboxOnLevel ? 100.0f : chest + row.lootboxPrecent;
            if (chest >= 100) {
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
    if (!weapon.empty()) {
        const auto at = std::find(names.begin(), names.end(), weapon);
        if (at == names.end()) {
            std::string known;
            for (const std::string& n : names)
                known += (known.empty() ? "" : ", ") + n;
            return "--weapon '" + Excerpt(weapon) + "' is not in the weapon list (" + known + ")";
        }
        // Weapons won from boxes stay unlocked; only the one in hand is replaced.
        unlocked[static_cast<size_t>(at - names.begin())] = true;
        d.playerInfo.currentWeaponName = weapon;
    }
    for (size_t i = 0; i < names.size(); ++i)
        d.weaponInfo.push_back({names[i], static_cast<bool>(unlocked[i])});
    store.SetString(SaveManager::kSaveKey, d.ToJson());
    return "";
}

}  // namespace app
