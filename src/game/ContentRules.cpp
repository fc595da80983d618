/*
 * Registers three content checks that append readable messages to a shared error list instead of
 * stopping at the first problem. The first check reads build.json, opens the scene at build index
 * 1 and finds the GameCore fields there; the level table, the weapons and the enemies' reach are
 * then checked against those fields. The other two hand the level scenes and the navmeshes to
 * their own checkers. A file that cannot be read ends or skips the step that needs it without a
 * message from here.
 */
#include "game/ContentRules.h"

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "game/CoverReach.h"
#include "game/EnemyReach.h"
#include "game/LevelNavMeshes.h"
#include "game/PlayerData.h"
#include "game/WeaponData.h"

using engine::Assets;
using engine::json;

namespace {

// Points into the JSON tree that was searched, so that tree must outlive it. Null fields mean
// nothing was found; path locates the fields for error messages.
struct Found {
    const json* fields = nullptr;
    std::string path;
};

// The fields of the first component of this type in a scene's object tree (templates aside: the
// director and the level controller are placed directly).
Found FindComponent(const json& objects, const std::string& type, const std::string& path) {
    // Depth first: an object's own components are tried before its children, and the children
    // before the next sibling. Anything that is not an array yields an empty result.
    for (size_t i = 0; objects.is_array() && i < objects.size(); ++i) {
        const json& o = objects[i];
        const std::string p = path + "/" + std::to_string(i);
        if (o.contains("components") && o["components"].is_array())
            for (size_t c = 0; c < o["components"].size(); ++c) {
                const json& comp = o["components"][c];
                // A component of the right type but without fields is passed over and the search
                // goes on. A match in the first child of the third object gives a path such as
                // /objects/2/children/0/components/1/fields.
                if (comp.value("type", "") == type && comp.contains("fields"))
                    return {&comp["fields"], p + "/components/" + std::to_string(c) + "/fields"};
            }
        if (o.contains("children")) {
            Found f = FindComponent(o["children"], type, p + "/children");
            if (f.fields) return f;
        }
    }
    return {};
}

// A missing key or a value that is not an array counts as empty, so callers need no check of their
// own.
size_t ArraySize(const json& fields, const char* key) {
    return fields.contains(key) && fields[key].is_array() ? fields[key].size() : 0;
}

void CheckLevels(const std::vector<std::string>& build, const std::string& mainFile, const Found& core,
                 std::vector<std::string>& errors) {
    const json& worlds = (*core.fields)["worlds"];
    if (!worlds.is_array() || worlds.empty()) {
        errors.push_back(mainFile + ": " + core.path + "/worlds: the level table needs at least one world");
        return;
    }
    for (size_t w = 0; w < worlds.size(); ++w) {
        const std::string wp = core.path + "/worlds/" + std::to_string(w) + "/levels";
        const json& levels = worlds[w].contains("levels") ? worlds[w]["levels"] : json::array();
        // A world without levels is reported, and the loop still goes on to check the other
        // worlds.
        if (!levels.is_array() || levels.empty()) {
            errors.push_back(mainFile + ": " + wp + ": every world needs at least one level");
            continue;
        }
        for (size_t l = 0; l < levels.size(); ++l) {
            const std::string lp = wp + "/" + std::to_string(l);
            const int scene = levels[l].value("sceneID", 0);
            const int pool = levels[l].value("enemyPoolID", 0);
            // A missing sceneID reads as 0 and is refused here, since 0 and 1 are the start-up and
            // main scenes. With five scenes in the build, 2 to 4 pass. The range test also guards
            // the index into build below.
            if (scene < 0 || scene >= static_cast<int>(build.size()) || scene == 1 || scene == 0) {
                errors.push_back(mainFile + ": " + lp + "/sceneID: " + std::to_string(scene) +
                                 " is not the build index of a level scene");
                continue;
            }
            json doc;
            const std::string levelFile = build[static_cast<size_t>(scene)];
            if (!engine::ReadJsonFile(Assets::FullPath(levelFile), doc).empty())
                continue;  // reported elsewhere
            // A copy that must live as long as gc, which points into it.
            const json objects = doc.value("objects", json::array());
            Found gc = FindComponent(objects, "GameController", "/objects");
            if (!gc.fields) {
                errors.push_back(levelFile + ": the level scene has no GameController");
                continue;
            }
            // One pool number indexes both arrays, so the shorter one sets the limit: with 3
            // enemies entries and 2 positions, only 0 and 1 pass.
            const size_t sets = ArraySize(*gc.fields, "enemies"), starts = ArraySize(*gc.fields, "positions");
            if (pool < 0 || static_cast<size_t>(pool) >= sets || static_cast<size_t>(pool) >= starts)
                errors.push_back(mainFile + ": " + lp + "/enemyPoolID: " + std::to_string(pool) +
                                 " is not an index of both enemies (" + std::to_string(sets) +
                                 ") and positions (" + std::to_string(starts) + ") of " + levelFile);
        }
    }
}

// An automatic rig shows, sounds and flashes at most fireRate shots a second; a burst spaced more
// closely than that loses its middle shots' look and sound.
void CheckFireGate(const WeaponData& w, const std::string& file, std::vector<std::string>& errors) {
    // Only a burst has shots that can come too close together: a weapon with one bullet per ammo,
    // or a shotgun, is not checked.
    if (!w.gunPrefab || w.bulletsPerAmmo < 2 || w.shotgun) return;
    // Looks at the components on the prefab's root only, not at those of its children.
    const json& comps = w.gunPrefab->root.value("components", json::array());
    for (const json& c : comps) {
        if (c.value("type", "") != "AutomaticGunScriptMorv" || !c.contains("fields")) continue;
        const float rate = c["fields"].value("fireRate", 0.0f);
        // The gate opens on frame boundaries: leave a frame of the normal time step to spare.
        constexpr float kFrame = 1.0f / 60;
        // With a fireRate of 10 the gate needs 0.1 s, so shots must be at least about 0.117 s
        // apart: 0.12 passes and 0.11 is reported. A rate that is missing, zero or negative is
        // reported too, and testing it first avoids dividing by zero.
        if (rate <= 0 || 1.0f / rate > w.timeBetweenShoots - kFrame) {
            char m[200];
            std::snprintf(
                m, sizeof m,
                ": /fields/timeBetweenShoots: the burst's %.3g s between shots is shorter than the "
                "model's fire gate (fireRate %.3g, %.3g s) plus a frame, so shots go unseen and unheard",
                static_cast<double>(w.timeBetweenShoots), static_cast<double>(rate),
                rate > 0 ? 1.0 / static_cast<double>(rate) : 0.0);
            errors.push_back(file + m);
        }
    }
}

void CheckWeapons(const std::string& mainFile, const Found& core, std::vector<std::string>& errors) {
    const json& guns = (*core.fields)["allGuns"];
    std::set<std::string> names;
    // Holds the loaded weapons by address, so the start weapon check below relies on the same
    // asset giving the same pointer each time it is loaded.
    std::set<const WeaponData*> all;
    for (size_t i = 0; guns.is_array() && i < guns.size(); ++i) {
        const std::string p = core.path + "/allGuns/" + std::to_string(i);
        if (!guns[i].is_string()) continue;
        std::string err;
        auto* w = Assets::Load<WeaponData>(guns[i].get<std::string>(), &err);
        if (!w) continue;  // the asset check reports it
        all.insert(w);
        CheckFireGate(*w, guns[i].get<std::string>(), errors);
        // The insert fails when the name is already in the set, so the later entry of a pair is
        // the one reported.
        if (!names.insert(w->weaponName).second)
            errors.push_back(mainFile + ": " + p + ": the weapon name '" + w->weaponName +
                             "' is used twice; saved records find weapons by name");
    }
    // Also reached when the list has entries but none of them could be loaded.
    if (all.empty())
        errors.push_back(mainFile + ": " + core.path + "/allGuns: the game needs at least one weapon");
    if (!core.fields->contains("playerData") || !(*core.fields)["playerData"].is_string()) return;
    const std::string pdPath = (*core.fields)["playerData"].get<std::string>();
    std::string err;
    auto* pd = Assets::Load<PlayerData>(pdPath, &err);
    if (!pd) return;
    // The null test comes first, so the branch after it can read the weapon's fields. At most one
    // of the two messages is given.
    if (!pd->currentWeapon || !all.count(pd->currentWeapon))
        errors.push_back(pdPath +
                         ": /fields/currentWeapon: the start weapon must be one of the director's allGuns");
    else if (!pd->currentWeapon->isAvalable)
        errors.push_back(pdPath + ": /fields/currentWeapon: the start weapon '" +
                         pd->currentWeapon->weaponName + "' must be unlocked");
    const json& worlds = (*core.fields)["worlds"];
    // The order of these tests matters: the world index is proved to be in range before it is used
    // to fetch that world's levels. A world with 3 levels accepts level 0 to 2, and a world
    // without a levels key accepts none.
    const int w = pd->currentWorldFromPool, l = pd->currentLevelInWorld;
    if (!worlds.is_array() || w < 0 || w >= static_cast<int>(worlds.size()) || l < 0 ||
        l >= static_cast<int>(
                 worlds[static_cast<size_t>(w)].value("levels", json::array()).size()))  // size only
        errors.push_back(pdPath + ": /fields/currentWorldFromPool: world " + std::to_string(w) + ", level " +
                         std::to_string(l) + " is not in the level table");
}

}  // namespace

void RegisterGameContentRules() {
    engine::AddContentRule("level table and weapons", [](std::vector<std::string>& errors) {
        json build;
        if (!engine::ReadJsonFile(Assets::FullPath("build.json"), build).empty() || !build.contains("scenes"))
            return;
        std::vector<std::string> scenes;
        for (auto& s : build["scenes"])
            if (s.is_string()) scenes.push_back(s.get<std::string>());
        // The main scene is taken from index 1, so the list needs two entries before it can be
        // read.
        if (scenes.size() < 2) {
            errors.push_back("build.json: /scenes: the main scene must have build index 1");
            return;
        }
        json doc;
        if (!engine::ReadJsonFile(Assets::FullPath(scenes[1]), doc).empty()) return;
        const json objects = doc.value("objects", json::array());  // Found points into it
        Found core = FindComponent(objects, "GameCore", "/objects");
        // The checks below dereference core.fields without testing it, so a scene without a
        // GameCore has to stop here.
        if (!core.fields) {
            errors.push_back(scenes[1] + ": the main scene has no GameCore");
            return;
        }
        CheckLevels(scenes, scenes[1], core, errors);
        CheckWeapons(scenes[1], core, errors);
        CheckEnemyReach(engine::World::current(), scenes, (*core.fields)["worlds"], scenes[1], errors);
    });
    // Walks the build list itself rather than the level table, so a level scene that no world uses
    // is checked as well.
    engine::AddContentRule("enemies reach their cover", [](std::vector<std::string>& errors) {
        json build;
        if (!engine::ReadJsonFile(Assets::FullPath("build.json"), build).empty() || !build.contains("scenes"))
            return;
        // Build index 0 and 1 are the start-up and main scenes; the rest are level scenes.
        for (size_t i = 2; i < build["scenes"].size(); ++i)
            if (build["scenes"][i].is_string())
                CheckCoverReach(engine::World::current(), build["scenes"][i].get<std::string>(), errors);
    });
    // Kept as a rule of its own, so it still runs when the level table check returns early.
    engine::AddContentRule("baked navmeshes", [](std::vector<std::string>& errors) {
        LevelNavMeshes::Check(engine::World::current(), errors);
    });
}
