// Cost of the engine core: one frame with many objects that each run a per-frame component, and
// copying a 100-object template.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

// A typical small per-frame behaviour: reads the clock and moves its object.
struct Spinner : Component {
    float speed = 90;
    void OnUpdate() override {
        transform().SetLocalEulerAngles(transform().localEulerAngles() + vec3(0, speed * (1.0f / 60), 0));
    }
    static void Describe(Fields<Spinner>& f) { f.Field("speed", &Spinner::speed); }
};

// Next to nothing, so the frame's own walks show.
struct Counter : Component {
    int frames = 0;
    void OnUpdate() override { ++frames; }
};

template <class C>
void BM_FrameWithObjects(benchmark::State& state) {
    World world;
    world.CreateScene("bench");
    for (int64_t i = 0; i < state.range(0); ++i) {
        Object& o = Object::Create("object");
        o.transform().SetLocalPosition(vec3(static_cast<float>(i), 0, 0));
        o.AddComponent<C>();
    }
    world.Step(1.0f / 60);  // OnStart out of the way
    for (auto _ : state)
        world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithObjects<Spinner>)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithObjects<Counter>)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The frame's per-component dispatch against bare virtual calls of the same callbacks on the same
// components, alternating in one run. With the clock stopped (time scale 0) a frame runs no
// physics step, so what is left is OnUpdate and OnLateUpdate for every component plus the
// frame's fixed bookkeeping; the bare side calls OnUpdate and OnLateUpdate on each in a loop.
void BM_UpdateDispatchOverVirtualCall(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    World world;
    world.CreateScene("bench");
    std::vector<Component*> bare;
    for (int64_t i = 0; i < state.range(0); ++i)
        bare.push_back(&Object::Create("object").AddComponent<Counter>());
    world.timeScale = 0;
    world.Step(1.0f / 60);  // OnStart out of the way
    double engine = 0, direct = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        world.Step(1.0f / 60);
        auto t1 = clock::now();
        for (Component* c : bare) {
            c->OnUpdate();
            c->OnLateUpdate();
        }
        benchmark::ClobberMemory();
        auto t2 = clock::now();
        engine += std::chrono::duration<double>(t1 - t0).count();
        direct += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(state.range(0));
    state.counters["engine_ns_per_component"] = engine / n * 1e9;
    state.counters["virtual_ns_per_component"] = direct / n * 1e9;
    state.counters["engine_over_virtual"] = engine / direct;
}
BENCHMARK(BM_UpdateDispatchOverVirtualCall)->ArgName("components")->Arg(1000)->Arg(10000);

// A root with 9 groups of 11 (a group object and 10 leaves): 100 objects, each with a component,
// some with a reference to another object of the template.
const Template* HundredObjectTemplate() {
    Types::RegisterComponent<Spinner>("Spinner");
    json groups = json::array();
    for (int g = 0; g < 9; ++g) {
        json leaves = json::array();
        for (int l = 0; l < 10; ++l)
            leaves.push_back({{"id", "leaf" + std::to_string(g) + "_" + std::to_string(l)},
                              {"name", "Leaf"},
                              {"transform", {{"position", {l, 0, 0}}}},
                              {"components", {{{"type", "Spinner"}, {"fields", {{"speed", l * 10}}}}}}});
        groups.push_back({{"id", "group" + std::to_string(g)},
                          {"name", "Group"},
                          {"components", {{{"type", "Spinner"}}}},
                          {"children", leaves}});
    }
    auto t = std::make_unique<Template>();
    t->root = {
        {"id", "root"}, {"name", "Squad"}, {"components", {{{"type", "Spinner"}}}}, {"children", groups}};
    return static_cast<const Template*>(Assets::Add("bench/squad.json", std::move(t)));
}

void BM_InstantiateTemplate100x100(benchmark::State& state) {
    const Template* squad = HundredObjectTemplate();
    World world;
    world.CreateScene("bench");
    std::vector<Object*> made;
    made.reserve(100);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            made.push_back(Instantiate(squad));
        state.PauseTiming();
        if (world.objectCount() != 100 * 100) state.SkipWithError("a copy failed");
        for (Object* o : made)
            Destroy(o);
        made.clear();
        world.Step(1.0f / 60);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100 * 100);
}
BENCHMARK(BM_InstantiateTemplate100x100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
