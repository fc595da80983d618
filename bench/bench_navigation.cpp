// Navmesh build for a level of 100 boxes, and agents walking it.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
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

// One navigation phase with 20 agents crossing the level.
void BM_Navigate20Agents(benchmark::State& state) {
    Level l;
    std::vector<NavMeshAgent*> agents;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-45, 45);
    for (int i = 0; i < 20; ++i) {
        Object& o = Object::Create("agent");
        o.transform().SetPosition({u(rng), 0, 47});
        agents.push_back(&o.AddComponent<NavMeshAgent>());
    }
    l.nav.Build(l.scene);
    for (auto* a : agents)
        a->SetDestination({u(rng), 0, -47});
    for (auto _ : state)
        for (auto* a : agents)
            l.nav.Move(*a, 1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_Navigate20Agents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
