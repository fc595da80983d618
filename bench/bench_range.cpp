// CPU cost of one frame of the firing range, headless: the shipped yard with its moving and
// spinning targets, the bow taken up, 50 arrows stuck in its walls and targets, and 20 of the
// bow's pooled projectiles in flight (each one that lands or returns to the pool is launched
// again, so the count in the air holds).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GameTypes.h"
#include "engine/Engine.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/KeyValueStore.h"
#include "weapons/ArrowLogic.h"
#include "weapons/LoadoutSwitch.h"
#include "weapons/StandardizedBow.h"
#include "weapons/StandardizedProjectile.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kArrows = 50, kInFlight = 20;

struct Range {
    MemoryStore store;
    World world;
    Log::Sink previousSink;
    StandardizedBow* bow = nullptr;
    std::vector<StandardizedProjectile*> flying;
    std::vector<ArrowLogic*> arrows;
    std::string error;

    Range() {
        previousSink = Log::SetSink([](LogLevel, std::string_view) {});
        Screen::SetSize(1080, 2340);
        EngineOptions o;
        o.headless = true;
        InitEngine(world, o);
        RegisterGameTypes();
        world.SetStore(&store);
        if ((error = LoadBuildList(world)).empty())
            error =
                world.LoadSceneNow(world.buildList().back(), static_cast<int>(world.buildList().size()) - 1);
        if (!error.empty()) return;
        world.Step(kFrame);
        LoadoutSwitch* rack = FindObjectOfType<LoadoutSwitch>();
        if (!rack || rack->slots.size() < 4) {
            error = "the range has no bow slot";
            return;
        }
        rack->Select(3);
        world.Step(kFrame);
        bow = FindObjectOfType<StandardizedBow>();
        if (!bow) {
            error = "the range's bow did not start";
            return;
        }
        StickArrows();
        for (int i = 0; i < kInFlight; ++i)
            if (Object* p = bow->AddToPool()) flying.push_back(p->GetComponent<StandardizedProjectile>());
        for (size_t i = 0; i < flying.size(); ++i)
            Launch(i);
        for (int i = 0; i < 10; ++i)
            Frame();
        for (ArrowLogic* a : arrows)
            if (!a->isOut) error = "an arrow did not stick";
    }
    ~Range() {
        world.SetStore(nullptr);
        Log::SetSink(previousSink);
    }

    // A grid of arrows shot at the far wall and the targets before it.
    void StickArrows() {
        const Template* arrow = Assets::Load<Template>("templates/weapons/arrow.json");
        if (!arrow) return;
        for (int i = 0; i < kArrows; ++i) {
            const vec3 at(-10.0f + 20.0f * static_cast<float>(i % 10) / 9.0f,
                          1.0f + 0.6f * static_cast<float>(i / 10), 2);
            if (Object* a = Instantiate(arrow, at, LookRotation(vec3(0, 0, -1))))
                arrows.push_back(a->GetComponent<ArrowLogic>());
        }
    }

    // As the bow lets one go: off the string, gravity on, a speed high over the yard.
    void Launch(size_t i) {
        StandardizedProjectile* p = flying[i];
        Transform& t = p->transform();
        t.SetParent(nullptr);
        t.SetPosition(vec3(-6.0f + static_cast<float>(i) * 0.6f, 1.6f, 8));
        t.SetRotation(LookRotation(vec3(0, 0.55f, -1)));
        p->collisionHappened = false;
        p->currentTime = 0;
        p->object().SetActive(true);
        if (Rigidbody* rb = p->rigid.get()) {
            rb->SetConstraints(0);
            rb->useGravity = true;
            rb->SetVelocity(glm::normalize(vec3(0, 0.55f, -1)) * 30.0f);
        }
    }

    void Frame() {
        world.Step(kFrame);
        for (size_t i = 0; i < flying.size(); ++i)
            if (!flying[i]->object().activeSelf() || flying[i]->collisionHappened) Launch(i);
    }
};

void BM_RangeFrameWithStuckArrowsAndFlyingProjectiles(benchmark::State& state) {
    Range r;
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    for (auto _ : state)
        r.Frame();
    state.counters["arrows"] = static_cast<double>(r.arrows.size());
    state.counters["projectiles"] = static_cast<double>(r.flying.size());
}
BENCHMARK(BM_RangeFrameWithStuckArrowsAndFlyingProjectiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
