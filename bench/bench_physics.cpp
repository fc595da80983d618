// Ray tests through the engine against bare Bullet on the same synced world, and a physics step
// with 10 and 20 ragdolls falling through the engine against a bare Bullet step of the same world.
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
        // Both sides must see the authored sizes and poses: bare Bullet never syncs by itself.
        physics.SyncTransforms();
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

// A level with n ragdolls (12 parts each) dropped onto its floor, synced.
std::unique_ptr<Level> RagdollLevel(int n) {
    auto l = std::make_unique<Level>();
    for (int r = 0; r < n; ++r)
        test::BuildRagdoll({static_cast<float>(r % 5) * 3 - 6, 1.6f + 0.1f * static_cast<float>(r),
                            static_cast<float>(r / 5) * 3 - 6});
    l->physics.SyncTransforms();
    return l;
}

// One physics step while n ragdolls fall and tumble on a floor.
void BM_StepRagdolls(benchmark::State& state) {
    std::unique_ptr<Level> l;
    int steps = 0;
    for (auto _ : state) {
        if (!l || steps == 100) {
            state.PauseTiming();
            l.reset();
            l = RagdollLevel(static_cast<int>(state.range(0)));
            steps = 0;
            state.ResumeTiming();
        }
        l->physics.FixedStep(World::kFixedDelta);
        l->physics.AfterFixedStep();
        ++steps;
    }
}
BENCHMARK(BM_StepRagdolls)->ArgName("ragdolls")->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// The engine's step (sync, Bullet step, write-back, joint friction and chain sleep, sweeps of fast
// bodies, trigger contacts) against a bare Bullet step of the same world, alternating one of each
// over the first 100 steps of the fall; the ratio is engine time over Bullet time.
void BM_StepRagdollsEngineOverBullet(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    std::unique_ptr<Level> l;
    btDiscreteDynamicsWorld* bw = nullptr;
    double engine = 0, bullet = 0;
    int steps = 0;
    for (auto _ : state) {
        if (!l || steps == 100) {
            l.reset();
            l = RagdollLevel(static_cast<int>(state.range(0)));
            bw = static_cast<btDiscreteDynamicsWorld*>(l->physics.bulletWorld());
            steps = 0;
        }
        auto t0 = clock::now();
        l->physics.FixedStep(World::kFixedDelta);
        l->physics.AfterFixedStep();
        auto t1 = clock::now();
        bw->stepSimulation(World::kFixedDelta, 0, World::kFixedDelta);
        auto t2 = clock::now();
        engine += std::chrono::duration<double>(t1 - t0).count();
        bullet += std::chrono::duration<double>(t2 - t1).count();
        steps += 2;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engine / n * 1e6;
    state.counters["bullet_us"] = bullet / n * 1e6;
    state.counters["engine_over_bullet"] = engine / bullet;
}
BENCHMARK(BM_StepRagdollsEngineOverBullet)->ArgName("ragdolls")->Arg(10)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
