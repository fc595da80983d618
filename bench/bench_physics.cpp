// Ray tests through the engine against bare Bullet on the same world, and a physics step with
// 20 ragdolls falling.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <random>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/RagdollBuilder.h"

using namespace engine;

namespace {

// A level-sized world: a floor, 100 static boxes and 20 capsules (standing enemies) over 100 × 100 m.
struct Level {
    World world;
    PhysicsSystem& physics = world.AddSystem(std::make_unique<PhysicsSystem>());
    std::vector<std::pair<vec3, vec3>> rays;
    Level() {
        world.CreateScene("level");
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-50, 50), s(0.5f, 4);
        Object& floor = Object::Create("floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {100, 1, 100};
        for (int i = 0; i < 100; ++i) {
            Object& o = Object::Create("box");
            o.transform().SetPosition({u(rng), 1, u(rng)});
            o.transform().SetEulerAngles({0, u(rng) * 3.6f, 0});
            o.AddComponent<BoxCollider>().size = {s(rng), s(rng), s(rng)};
        }
        for (int i = 0; i < 20; ++i) {
            Object& o = Object::Create("enemy");
            o.transform().SetPosition({u(rng), 1, u(rng)});
            auto& c = o.AddComponent<CapsuleCollider>();
            c.radius = 0.3f;
            c.height = 1.8f;
        }
        // Rays from a player's eye toward random points of the level, as aiming does.
        for (int i = 0; i < 1024; ++i) {
            vec3 eye(u(rng) * 0.2f, 1.6f, 45);
            vec3 target(u(rng), s(rng) * 0.5f, u(rng));
            rays.emplace_back(eye, glm::normalize(target - eye));
        }
        world.Step(1.0f / 60);
    }
};

int EngineRays(Level& l, int n, size_t& i) {
    int hits = 0;
    RaycastHit hit;
    for (int k = 0; k < n; ++k, ++i) {
        auto& [o, d] = l.rays[i % l.rays.size()];
        hits += Physics::Raycast(o, d, hit);
    }
    return hits;
}

int BulletRays(Level& l, int n, size_t& i) {
    auto* bw = static_cast<btDiscreteDynamicsWorld*>(l.physics.bulletWorld());
    int hits = 0;
    for (int k = 0; k < n; ++k, ++i) {
        auto& [o, d] = l.rays[i % l.rays.size()];
        btVector3 from(o.x, o.y, o.z), to = from + btVector3(d.x, d.y, d.z) * 200;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        bw->rayTest(from, to, cb);
        hits += cb.hasHit();
    }
    return hits;
}

void BM_RaycastEngine(benchmark::State& state) {
    Level l;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(EngineRays(l, 1, i));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastEngine);

void BM_RaycastBareBullet(benchmark::State& state) {
    Level l;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BulletRays(l, 1, i));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastBareBullet);

// Both on the same world in one run, alternating batches; the ratio is engine time over Bullet time.
void BM_RaycastEngineOverBullet(benchmark::State& state) {
    Level l;
    l.physics.autoSyncTransforms = state.range(0) != 0;
    using clock = std::chrono::steady_clock;
    double engine = 0, bullet = 0;
    size_t i = 0, j = 0;
    constexpr int kBatch = 256;
    for (auto _ : state) {
        auto t0 = clock::now();
        benchmark::DoNotOptimize(EngineRays(l, kBatch, i));
        auto t1 = clock::now();
        benchmark::DoNotOptimize(BulletRays(l, kBatch, j));
        auto t2 = clock::now();
        engine += std::chrono::duration<double>(t1 - t0).count();
        bullet += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations()) * kBatch;
    state.counters["engine_rays_per_s"] = n / engine;
    state.counters["bullet_rays_per_s"] = n / bullet;
    state.counters["engine_over_bullet"] = engine / bullet;
}
BENCHMARK(BM_RaycastEngineOverBullet)->ArgName("autoSync")->Arg(1)->Arg(0);

// One physics step while 20 ragdolls (240 parts) fall and tumble on a floor.
void BM_StepTwentyRagdolls(benchmark::State& state) {
    std::unique_ptr<Level> l;
    int steps = 0;
    for (auto _ : state) {
        if (!l || steps == 100) {
            state.PauseTiming();
            l.reset();
            l = std::make_unique<Level>();
            for (int r = 0; r < 20; ++r)
                test::BuildRagdoll({static_cast<float>(r % 5) * 3 - 6, 1.6f + 0.1f * static_cast<float>(r),
                                    static_cast<float>(r / 5) * 3 - 6});
            l->physics.SyncTransforms();
            steps = 0;
            state.ResumeTiming();
        }
        l->physics.FixedStep(World::kFixedDelta);
        l->physics.AfterFixedStep();
        ++steps;
    }
}
BENCHMARK(BM_StepTwentyRagdolls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
