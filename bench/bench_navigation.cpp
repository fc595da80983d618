// Navmesh build and load for a level of 100 boxes, agents walking it, and the reachability query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {

// A 100 × 100 m walkable floor with 100 obstacle boxes scattered over it.
struct Level {
    World world;
    NavigationSystem& nav = world.AddSystem(std::make_unique<NavigationSystem>());
    Scene& scene = world.CreateScene("level");
    Level() {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(-48, 48), s(1, 5);
        Object& floor = Object::Create("floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        auto& f = floor.AddComponent<BoxCollider>();
        f.size = {100, 1, 100};
        f.navigation = NavArea::Walkable;
        for (int i = 0; i < 100; ++i) {
            Object& o = Object::Create("box");
            o.transform().SetPosition({u(rng), 1, u(rng)});
            o.transform().SetEulerAngles({0, u(rng) * 3.6f, 0});
            auto& c = o.AddComponent<BoxCollider>();
            c.size = {s(rng), 2, s(rng)};
            c.navigation = NavArea::Obstacle;
        }
    }
};

void BM_BuildNavmesh100Boxes(benchmark::State& state) {
    Level l;
    int polys = 0;
    for (auto _ : state) {
        const NavMesh* m = l.nav.Build(l.scene);
        polys = m ? m->polygonCount() : 0;
        benchmark::DoNotOptimize(m);
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_BuildNavmesh100Boxes)->Unit(benchmark::kMillisecond);

// The same level from its saved tiles, as a baked scene loads it.
void BM_LoadNavmesh100Boxes(benchmark::State& state) {
    Level l;
    const NavMesh* built = l.nav.Build(l.scene);
    const std::vector<unsigned char> bytes = built->Tiles().Write();
    const NavMeshBuildSettings settings = built->settings();
    for (auto _ : state) {
        NavTileSet tiles;
        tiles.Read(bytes);
        benchmark::DoNotOptimize(NavMesh::FromTiles(tiles, settings));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["tiles"] = built->tileCount();
}
BENCHMARK(BM_LoadNavmesh100Boxes)->Unit(benchmark::kMillisecond);

// One navigation phase with 20 agents walking back and forth across the level (a new destination
// on arrival). With `jitter` each destination moves a centimetre every frame, so every agent plans
// every frame, as a per-frame planner would.
void Navigate20Agents(benchmark::State& state, bool jitter) {
    Level l;
    std::vector<NavMeshAgent*> agents;
    std::vector<vec3> ends[2];
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-45, 45);
    for (int i = 0; i < 20; ++i) {
        Object& o = Object::Create("agent");
        ends[0].push_back({u(rng), 0, 47});
        ends[1].push_back({u(rng), 0, -47});
        o.transform().SetPosition(ends[0].back());
        agents.push_back(&o.AddComponent<NavMeshAgent>());
    }
    l.nav.Build(l.scene);
    std::vector<int> leg(agents.size(), 1);
    for (size_t i = 0; i < agents.size(); ++i)
        agents[i]->SetDestination(ends[1][i]);
    long frame = 0;
    const long plansBefore = l.nav.pathsPlanned();
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent& a = *agents[i];
            if (a.hasPath() && a.remainingDistance() < 0.5f) leg[i] ^= 1;
            vec3 to = ends[leg[i]][i];
            if (jitter) to.x += 0.01f * static_cast<float>(frame & 1);
            a.SetDestination(to);
            l.nav.Move(a, 1.0f / 60);
        }
    }
    state.SetItemsProcessed(state.iterations() * 20);
    state.counters["plans/frame"] =
        static_cast<double>(l.nav.pathsPlanned() - plansBefore) / static_cast<double>(std::max(1l, frame));
}

void BM_Navigate20Agents(benchmark::State& state) {
    Navigate20Agents(state, false);
}
BENCHMARK(BM_Navigate20Agents)->Unit(benchmark::kMicrosecond);

void BM_Navigate20AgentsPlanningEveryFrame(benchmark::State& state) {
    Navigate20Agents(state, true);
}
BENCHMARK(BM_Navigate20AgentsPlanningEveryFrame)->Unit(benchmark::kMicrosecond);

// The reachability query the content validator asks of cover points: across the level.
void BM_CanReachAcrossTheLevel(benchmark::State& state) {
    Level l;
    const NavMesh* mesh = l.nav.Build(l.scene);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-45, 45);
    int reached = 0, asked = 0;
    for (auto _ : state) {
        reached += mesh->CanReach({u(rng), 0, 47}, {u(rng), 0, -47}, 1.0f);
        ++asked;
    }
    state.counters["reached"] = static_cast<double>(reached) / std::max(1, asked);
}
BENCHMARK(BM_CanReachAcrossTheLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
