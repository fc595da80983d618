/*
 * Turns each level scene into a list of named navmesh sources, then either bakes them or compares
 * them with what was baked before. States is the shared step: it loads one scene, records its
 * geometry with each enemy set shown in turn, and unloads it. BakeAll feeds those states to the
 * baker and writes one index per scene, while Check reads the index back and reports differences
 * without writing anything. Both walk the same scene list, so they agree on what counts as a
 * level.
 */
#include "game/LevelNavMeshes.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavBaker.h"
#include "game/EnemyIterationCounter.h"
#include "game/GameController.h"

using namespace engine;

namespace {

// A build list of five entries gives three level scenes, those at indices 2, 3 and 4.
constexpr int kFirstLevelIndex = 2;
// Starts with a semicolon because it is appended straight to the error texts in Check.
const char* const kRebake = "; run scripts/bake-navmesh";

// The world can hold objects of several scenes, hence the scene test. The first live controller
// wins; null means States lists "base" alone.
GameController* ControllerOf(World& world, const Scene& scene) {
    for (Object* o : world.objects())
        if (o->scene() == &scene && o->IsAlive())
            if (auto* gc = o->GetComponent<GameController>()) return gc;
    return nullptr;
}

// Shows one set alone; an index past the last hides them all, as the scene loads.
void ShowOnly(GameController& gc, size_t shown) {
    for (size_t i = 0; i < gc.enemies.size(); ++i)
        if (gc.enemies[i]) gc.enemies[i]->object().SetActive(i == shown);
}

// The size test comes first because begin() + 2 would run past the end of a list with fewer than
// two entries.
std::vector<std::string> LevelScenes(const World& world) {
    const auto& build = world.buildList();
    return build.size() > kFirstLevelIndex
               ? std::vector<std::string>(build.begin() + kFirstLevelIndex, build.end())
               : std::vector<std::string>{};
}

}  // namespace

// The list is cleared before loading, so a failed call leaves it empty. The scene is unloaded on
// each return after a successful load.
std::string LevelNavMeshes::States(World& world, const std::string& scenePath, std::vector<State>& out) {
    out.clear();
    Scene* scene = nullptr;
    if (std::string err = world.LoadSceneNow(scenePath, -1, &scene); !err.empty()) return err;
    auto* nav = world.GetSystem<NavigationSystem>();
    if (!nav) {
        world.UnloadSceneNow(*scene);
        return "no navigation system";
    }
    // Taken before ShowOnly changes anything, so it records the sets as the scene's creation
    // callbacks left them.
    out.push_back({"base", nav->SourceOf(*scene)});
    if (GameController* gc = ControllerOf(world, *scene)) {
        for (size_t k = 0; k < gc->enemies.size(); ++k) {
            // Empty slots are skipped but still counted: with slot 1 of three null, the names are
            // "set0" and "set2", which keeps k equal to the index in enemies.
            if (!gc->enemies[k]) continue;
            ShowOnly(*gc, k);
            out.push_back({"set" + std::to_string(k), nav->SourceOf(*scene)});
        }
        ShowOnly(*gc, gc->enemies.size());
    }
    world.UnloadSceneNow(*scene);
    return {};
}

// One failure does not stop the run: a scene that fails to load is skipped, and a state that fails
// to bake adds an error while the remaining states go on.
std::vector<std::string> LevelNavMeshes::BakeAll(World& world, std::vector<std::string>& report) {
    std::vector<std::string> errors;
    for (const std::string& path : LevelScenes(world)) {
        std::vector<State> states;
        if (std::string err = States(world, path, states); !err.empty()) {
            errors.push_back(err);
            continue;
        }
        NavBakeIndex index;
        index.scene = path;
        for (const State& s : states) {
            std::string line;
            if (std::string err = NavBaker::Bake(s.name, s.source, index, line); !err.empty())
                errors.push_back(err);
            else
                report.push_back(line);
        }
        if (std::string err = index.Write(); !err.empty()) errors.push_back(err);
        NavBaker::RemoveUnlisted(index);
    }
    return errors;
}

void LevelNavMeshes::Check(World& world, std::vector<std::string>& errors) {
    for (const std::string& path : LevelScenes(world)) {
        std::vector<State> states;
        if (!States(world, path, states).empty()) continue;  // the scene check reports it
        const std::string indexPath = NavBakeIndex::IndexPathOf(path);
        NavBakeIndex index;
        std::string err;
        // With err empty the scene counts as never baked and gets a message of its own; otherwise
        // the reader's text is passed on unchanged.
        if (!index.Read(path, err)) {
            errors.push_back(err.empty() ? indexPath + ": " + path + " has no baked navmesh" + kRebake : err);
            continue;
        }
        std::vector<bool> used(index.variants.size(), false);
        for (const State& s : states) {
            const NavBakeIndex::Variant* v = index.Named(s.name);
            if (!v) {
                // A missing state is an error only if its source builds into a navmesh now; one
                // that yields no mesh has nothing to bake and passes.
                if (NavMesh::Build(s.source.geometry, s.source.settings))
                    errors.push_back(indexPath + ": no baked state '" + s.name + "' of " + path + kRebake);
                continue;
            }
            // The pointer's offset from the start of variants is its index. It is marked before
            // the hash test, so an outdated state is reported once and not again as unknown below.
            used[static_cast<size_t>(v - index.variants.data())] = true;
            if (v->sourceHash != s.source.hash) {
                errors.push_back(indexPath + ": baked state '" + s.name + "' no longer matches " + path +
                                 " (its geometry or navmesh settings changed)" + kRebake);
                continue;
            }
            std::vector<unsigned char> bytes;
            NavTileSet tiles;
            // Each step runs only while why is empty, so the first failure is the one reported:
            // reading the data, decoding the tiles, then building the mesh from them.
            std::string why = NavBakeIndex::ReadData(*v, bytes);
            if (why.empty() && !(why = tiles.Read(bytes)).empty()) why = v->file + ": " + why;
            if (why.empty() && !NavMesh::FromTiles(tiles, s.source.settings, &why))
                why = v->file + ": " + why;
            if (!why.empty()) errors.push_back(why + kRebake);
        }
        // Finds leftovers: if the index holds "base", "set0" and "set1" but the scene now gives
        // only the first two, used[2] stays false and "set1" is reported.
        for (size_t i = 0; i < used.size(); ++i)
            if (!used[i])
                errors.push_back(indexPath + ": baked state '" + index.variants[i].name +
                                 "' is not a state of " + path + kRebake);
    }
}
