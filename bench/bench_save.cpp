// The saved record: every settings press, arsenal choice and win re-reads, updates and rewrites
// it, so its cost per save is measured over arsenals of growing size, in memory and through the
// file store against a bare durable write.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A director with an arsenal of n weapons and a save manager over `store`.
struct SaveScene {
    World world;
    std::deque<WeaponData> guns;
    PlayerData player;
    SaveManager* save = nullptr;

    SaveScene(KeyValueStore& store, size_t weapons) : guns(weapons) {
        InitEngine(world, EngineOptions{});
        world.SetStore(&store);
        world.CreateScene("main", 1);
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
        save = &Object::Create("Save").AddComponent<SaveManager>();
        save->UpdateSavedData();
    }
    ~SaveScene() { world.SetStore(nullptr); }
};

void BM_UpdateSavedData(benchmark::State& state) {
    MemoryStore store;
    SaveScene scene(store, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        scene.player.currentMoney += 100;
        scene.save->UpdateSavedData();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["record_bytes"] = static_cast<double>(store.GetString(SaveManager::kSaveKey, "").size());
}
BENCHMARK(BM_UpdateSavedData)->Arg(5)->Arg(20)->Arg(100);

// The file the peer writes: the same bytes, the same steps as a durable replace (temporary file,
// write, fsync, rename, fsync of the folder).
void BareDurableWrite(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) break;
        done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), path.c_str());
    int dir = ::open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// A save through the real file store (re-read, update, serialise, durable replace) against the
// bare durable write of the same bytes, alternating in one run, both in one folder of the build
// tree (a real disk, as the player's data folder is; /tmp may be memory).
void BM_SaveFileStoreOverBareWrite(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    const std::filesystem::path dir = std::filesystem::path(SLOWFIRE_BENCH_SCRATCH) / "save";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    FileStore store((dir / "store.json").string());
    SaveScene scene(store, static_cast<size_t>(state.range(0)));
    std::string text;
    {
        std::ifstream in(store.path(), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string barePath = (dir / "bare.json").string();
    double engine = 0, bare = 0;
    for (auto _ : state) {
        scene.player.currentMoney += 100;
        auto t0 = clock::now();
        scene.save->UpdateSavedData();
        auto t1 = clock::now();
        BareDurableWrite(barePath, text);
        auto t2 = clock::now();
        engine += std::chrono::duration<double>(t1 - t0).count();
        bare += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["store_us"] = engine / n * 1e6;
    state.counters["bare_us"] = bare / n * 1e6;
    state.counters["store_over_bare"] = engine / bare;
    state.counters["file_bytes"] = static_cast<double>(text.size());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFileStoreOverBareWrite)->Arg(5)->Arg(100)->Unit(benchmark::kMicrosecond);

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
