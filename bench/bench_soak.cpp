// A long headless session: the autoplay bot plays the shipped game level after level (wins,
// losses, loot boxes, saves to a store file), and the memory the process holds is reported at the
// start and at the end, so growth over a session shows. SLOWFIRE_SOAK_LEVELS sets how many level
// starts to play (default 1000); run it from the release build:
//     build/release/bench/bench_soak
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GameTypes.h"
#include "analytics/GameplayAnalytics.h"
#include "engine/Engine.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "game/AutoplayBot.h"
#include "game/GameCore.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Resident memory of this process in MiB.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_SoakLevels(benchmark::State& state) {
    const char* env = std::getenv("SLOWFIRE_SOAK_LEVELS");
    const int levels = env ? std::atoi(env) : 1000;
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "slowfire-soak-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    for (auto _ : state) {
        auto store = std::make_unique<FileStore>(tmpl + "/store.json");
        World world;
        Screen::SetSize(1080, 2340);
        EngineOptions o;
        o.headless = true;
        InitEngine(world, o);
        RegisterGameTypes();
        world.SetStore(store.get());
        if (!LoadBuildList(world).empty() || !world.LoadSceneNow(world.buildList()[0], 0).empty()) {
            state.SkipWithError("the shipped content does not load");
            break;
        }
        world.AddSystem(std::make_unique<AutoplayBot>(AutoplayBot::Mode::Play));
        auto started = [&] { return store->GetInt(CustomAnalytics::GameplayAnalytics::gamesPlayedSaveName); };
        long frames = 0;
        // Memory at the start: once the first level is under way, its scene and assets loaded.
        while (started() < 1 && frames < 100000)
            world.Step(kFrame), ++frames;
        state.counters["rss_start_MiB"] = ResidentMiB();
        while (started() <= levels && frames < long(levels) * 20000)
            world.Step(kFrame), ++frames;
        state.counters["rss_end_MiB"] = ResidentMiB();
        state.counters["levels_started"] = started() - 1;
        state.counters["levels_won"] = GameCore::instance ? GameCore::instance->playerData->levelProgress : 0;
        state.counters["frames"] = double(frames);
        world.SetStore(nullptr);
    }
    Log::SetSink(previous);
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}
BENCHMARK(BM_SoakLevels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
