// The saved record: every settings press, arsenal choice and win re-reads, updates and rewrites
// it, so its cost per save is measured over arsenals of growing size.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "game/GameCore.h"
#include "game/PlayerData.h"
#include "game/WeaponData.h"
#include "save/SaveData.h"
#include "save/SaveManager.h"

namespace {

using namespace engine;

void BM_UpdateSavedData(benchmark::State& state) {
    World world;
    InitEngine(world, EngineOptions{});
    MemoryStore store;
    world.SetStore(&store);
    world.CreateScene("main", 1);

    std::deque<WeaponData> guns(static_cast<size_t>(state.range(0)));
    PlayerData player;
    Object& coreObject = Object::Create("Director");
    coreObject.SetActive(false);
    GameCore& core = coreObject.AddComponent<GameCore>();
    core.SetEnabled(false);
    core.playerData = &player;
    for (size_t i = 0; i < guns.size(); ++i) {
        guns[i].weaponName = "Weapon " + std::to_string(i);
        guns[i].isAvalable = i % 3 == 0;
        core.allGuns.push_back(&guns[i]);
    }
    player.currentWeapon = &guns[0];
    coreObject.SetActive(true);
    SaveManager& save = Object::Create("Save").AddComponent<SaveManager>();
    save.UpdateSavedData();

    for (auto _ : state) {
        player.currentMoney += 100;
        save.UpdateSavedData();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["record_bytes"] = static_cast<double>(store.GetString(SaveManager::kSaveKey, "").size());
    world.SetStore(nullptr);
}
BENCHMARK(BM_UpdateSavedData)->Arg(5)->Arg(20)->Arg(100);

void BM_ParseRecord(benchmark::State& state) {
    SaveData d;
    for (int i = 0; i < state.range(0); ++i)
        d.weaponInfo.push_back({"Weapon " + std::to_string(i), i % 2 == 0});
    const std::string text = d.ToJson();
    for (auto _ : state) {
        SaveData out;
        benchmark::DoNotOptimize(SaveData::FromJson(text, out));
    }
}
BENCHMARK(BM_ParseRecord)->Arg(5)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
