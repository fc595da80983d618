// CPU cost of the shipped level, headless: one frame of its first battle zone (the player firing
// bursts at the sky, the authored wave at cover firing back), the same with ten times as many
// enemies, loading the level scene (objects, physics, navmesh), and building or loading its navmesh.
// The same frame also runs on a frozen copy of the content (bench/fixtures/battle_reference), so its
// figure stays comparable while the shipped level and its art change.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "enemies/EnemyBasic.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/EnemyIterationCounter.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "player/PlayerController.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The game as the app builds it, headless, on a memory store.
struct Game {
    MemoryStore store;
    World world;
    Log::Sink previousSink;

    explicit Game(const std::string& contentRoot = SLOWFIRE_CONTENT_DIR) {
        previousSink = Log::SetSink([](LogLevel, std::string_view) {});
        Screen::SetSize(1080, 2340);
        EngineOptions o;
        o.headless = true;
        o.contentRoot = contentRoot;
        InitEngine(world, o);
        RegisterGameTypes();
        world.SetStore(&store);
    }
    ~Game() {
        world.SetStore(nullptr);
        Log::SetSink(previousSink);
    }

    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i)
            world.Step(kFrame);
        return done();
    }

    /// Main scene, first level loaded and started, run until its first battle zone opens.
    bool ToFirstBattle() {
        if (!LoadBuildList(world).empty()) return false;
        if (!world.LoadSceneNow(world.buildList()[1], 1).empty()) return false;
        if (!StepUntil(
                [] {
                    return GameCore::instance && GameController::instance &&
                           !GameCore::instance->IsLoadInProgress();
                },
                600))
            return false;
        GameCore::instance->ActivateGameLevel();
        // The level's first touch only arms the aim; the second is held with the aim on the sky.
        ScriptedInput& s = *world.GetSystem<InputSystem>()->scripted();
        s.Next().PointerDown(540, 600).PointerUp();
        world.Step(kFrame);
        s.Next().PointerDown(540, 400);
        world.Step(kFrame);
        s.Next().PointerMove(540, 400 + 1200);
        world.Step(kFrame);
        PlayerController* player = GameController::instance->player.get();
        if (!StepUntil([&] { return player->inBattle; }, 4000)) return false;
        // Hold the zone open: the run track would otherwise reach its kill check.
        player->object().GetComponent<Animator>()->SetEnabled(false);
        return true;
    }

    /// Nine more copies of every enemy of the shown set around it, each joining its original's
    /// wave (so the armed wave's copies wake and fight as it does): ten times the enemies alive.
    void TenfoldWave() {
        const Template* enemy = Assets::LoadTemplate("templates/enemy.json");
        GameCore& core = *GameCore::instance;
        for (auto& wave : core.currentEnemyIteration->enemyIterations) {
            const std::vector<Ref<EnemyBasic>> originals = wave.enemyOnIteration;
            for (auto& ref : originals) {
                EnemyBasic* e = ref.get();
                if (!e) continue;
                for (int k = 1; k < 10; ++k) {
                    const float a = 0.7f * static_cast<float>(k);
                    const vec3 at =
                        e->transform().position() + vec3(1.6f * std::cos(a), 0, 1.6f * std::sin(a));
                    Object* copy = Instantiate(enemy, at, e->transform().rotation(), e->transform().parent());
                    auto* c = copy->GetComponent<EnemyBasic>();
                    c->canBeKilled = e->canBeKilled;
                    c->distanceAttack = e->distanceAttack;
                    c->distance = e->distance;
                    c->cover = e->cover;
                    c->kneel = e->kneel;
                    wave.enemyOnIteration.emplace_back(c);
                }
            }
        }
    }

    int LiveEnemies() const {
        int n = 0;
        for (Object* o : world.objects())
            if (o->IsAlive())
                if (auto* e = o->GetComponent<EnemyBasic>(); e && e->alive) ++n;
        return n;
    }
};

void BattleFrame(benchmark::State& state, bool tenfold,
                 const std::string& contentRoot = SLOWFIRE_CONTENT_DIR) {
    Assets::Clear();
    Game g(contentRoot);
    if (!g.ToFirstBattle()) {
        state.SkipWithError("the first battle zone never opened");
        return;
    }
    if (tenfold) g.TenfoldWave();
    // Let the wave wake, run to cover and start firing before measuring.
    g.world.Run(600);
    UiSystem& ui = *g.world.GetSystem<UiSystem>();
    const long layouts = ui.layoutsRun();
    for (auto _ : state)
        g.world.Step(kFrame);
    state.counters["canvasLayoutsPerFrame"] =
        static_cast<double>(ui.layoutsRun() - layouts) / static_cast<double>(state.iterations());
    state.counters["enemies"] = g.LiveEnemies();
    state.counters["objects"] = static_cast<double>(g.world.objectCount());
    state.counters["inBattle"] = GameController::instance->player->inBattle;
}

void BM_BattleFrame(benchmark::State& state) {
    BattleFrame(state, false);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

void BM_BattleFrameTenfoldEnemies(benchmark::State& state) {
    BattleFrame(state, true);
}
BENCHMARK(BM_BattleFrameTenfoldEnemies)->Unit(benchmark::kMillisecond);

// The same frames on the frozen content: the figure to compare across changes of the shipped level.
void BM_BattleFrameReference(benchmark::State& state) {
    BattleFrame(state, false, SLOWFIRE_BENCH_FIXTURES "/battle_reference");
}
BENCHMARK(BM_BattleFrameReference)->Unit(benchmark::kMillisecond);

void BM_BattleFrameReferenceTenfoldEnemies(benchmark::State& state) {
    BattleFrame(state, true, SLOWFIRE_BENCH_FIXTURES "/battle_reference");
}
BENCHMARK(BM_BattleFrameReferenceTenfoldEnemies)->Unit(benchmark::kMillisecond);

/// Loading the level scene into a world that has the engine and game types, assets cached after the
/// first pass: objects and their creation callbacks, physics bodies, the navmesh, and the first
/// frame (bodies and guns of the enemies).
void BM_LoadLevelScene(benchmark::State& state) {
    Assets::Clear();
    Assets::SetRoot(SLOWFIRE_CONTENT_DIR);
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Game>();
        if (!LoadBuildList(g->world).empty()) {
            state.SkipWithError("no build list");
            return;
        }
        const std::string level = g->world.buildList()[2];
        state.ResumeTiming();
        Scene* scene = nullptr;
        if (!g->world.LoadSceneNow(level, 2, &scene).empty()) {
            state.SkipWithError("the level does not load");
            return;
        }
        g->world.Step(kFrame);
        state.PauseTiming();
        objects = g->world.objectCount();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMillisecond);

/// The first level's scene loaded on its own (no hub beside it), from the shipped content; null
/// after marking the benchmark skipped when it does not load.
Scene* LoadLevelAlone(Game& g, benchmark::State& state) {
    Scene* scene = nullptr;
    if (!LoadBuildList(g.world).empty() || !g.world.LoadSceneNow(g.world.buildList()[2], 2, &scene).empty()) {
        state.SkipWithError("the level does not load");
        return nullptr;
    }
    return scene;
}

/// The navmesh of the loaded level alone, built with Recast as a bake (or a scene without baked
/// data) does, with the horizontal cell size in centimetres (20 is the engine's default).
void BM_LevelNavMeshBuild(benchmark::State& state) {
    Assets::Clear();
    Assets::SetRoot(SLOWFIRE_CONTENT_DIR);
    Game g;
    Scene* scene = LoadLevelAlone(g, state);
    if (!scene) return;
    NavigationSystem& nav = *g.world.GetSystem<NavigationSystem>();
    NavSource source = nav.SourceOf(*scene);
    source.settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    int polygons = 0, tiles = 0;
    for (auto _ : state) {
        std::unique_ptr<NavMesh> mesh = NavMesh::Build(source.geometry, source.settings);
        polygons = mesh ? mesh->polygonCount() : 0;
        tiles = mesh ? mesh->tileCount() : 0;
    }
    state.counters["polygons"] = polygons;
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_LevelNavMeshBuild)->Arg(15)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

/// The navmesh of the loaded level as the scene gets it: its geometry gathered and digested, the
/// baked state found, read and handed to Detour.
void BM_LevelNavMeshLoad(benchmark::State& state) {
    Assets::Clear();
    Assets::SetRoot(SLOWFIRE_CONTENT_DIR);
    Game g;
    Scene* scene = LoadLevelAlone(g, state);
    if (!scene) return;
    NavigationSystem& nav = *g.world.GetSystem<NavigationSystem>();
    bool baked = true;
    for (auto _ : state) {
        const NavMesh* mesh = nav.Build(*scene);
        baked = baked && mesh && mesh->baked();
    }
    if (!baked) state.SkipWithError("the level's navmesh was not baked (run scripts/bake-navmesh)");
}
BENCHMARK(BM_LevelNavMeshLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
