// Per-frame cost of the animation update: animators with three layers each (a looping body
// layer with crossfades driven by parameters, an upper-body override at half weight, and a
// head layer with a look-at pass), all with clip events.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

// Shares its object with the Animator. Clip events reach Step through the name bound in Describe,
// and OnIK uses the Animator without a null check, so a Listener needs one beside it by the time
// the pass runs.
struct Listener : Component {
    int steps = 0;
    void Step() { ++steps; }
    void OnIK(int) override {
        Animator* a = GetComponent<Animator>();
        a->SetLookAtPosition({3, 1.6f, -4});
        a->SetLookAtWeight(0.8f);
    }
    static void Describe(Fields<Listener>& f) { f.Action("Step", &Listener::Step); }
};

// The first and last keys hold the same value, so a looping clip closes without a jump: a = -30, b
// = 30 gives -30 at 0, 30 at 0.5 and -30 again at 1. The path and property are pasted in
// unescaped, so neither may contain a quote or backslash.
std::string Curve(const char* path, const char* prop, float a, float b) {
    return std::string(R"({ "path": ")") + path + R"(", "property": ")" + prop + R"(", "keys": [[0, )" +
           std::to_string(a) + "], [0.5, " + std::to_string(b) + "], [1, " + std::to_string(a) + "]] }";
}

// Takes curves as Curve results already joined by commas, without the enclosing brackets. The
// event function has to match the name in Listener::Describe. A clip that fails to load throws, so
// no run measures a rig with a clip missing.
void AddClip(const std::string& path, const std::string& curves, bool events) {
    std::string doc =
        R"({ "length": 1, "loop": true, "curves": [ )" + curves + " ]" +
        (events
             ? R"(, "events": [ { "time": 0.25, "function": "Step" }, { "time": 0.75, "function": "Step" } ])"
             : "") +
        " }";
    std::string err;
    auto clip = AnimationClip::FromJson(json::parse(doc), path, err);
    if (!clip) throw std::runtime_error(err);
    Assets::Add(path, std::move(clip));
}

AnimatorController* MakeController() {
    AddClip("bench/run.json",
            Curve("Body", "localPosition.y", 0, 0.1f) + "," + Curve("Body/LegL", "localRotation.x", -30, 30) +
                "," + Curve("Body/LegR", "localRotation.x", 30, -30) + "," +
                Curve("Body/ArmL", "localRotation.x", 20, -20) + "," +
                Curve("Body/ArmR", "localRotation.x", -20, 20),
            true);
    AddClip("bench/idle.json",
            Curve("Body", "localPosition.y", 0, 0.02f) + "," + Curve("Body/ArmL", "localRotation.z", 5, 8),
            false);
    AddClip("bench/aim.json",
            Curve("Body/ArmL", "localRotation.x", -80, -85) + "," +
                Curve("Body/ArmR", "localRotation.x", -80, -75),
            false);
    AddClip("bench/head.json", Curve("Body/Head", "localRotation.y", -5, 5), false);
    // The clip paths here must equal those passed to AddClip above. A speed of exactly 0.5
    // satisfies neither Base condition, so the current state stays; the benchmark only sets 0 and
    // 1, one on each side.
    const char* doc =
        R"({ "parameters": [ { "name": "speed", "type": "float" }, { "name": "aim", "type": "bool" } ],
      "layers": [
        { "name": "Base", "states": [ { "name": "Idle", "clip": "bench/idle.json" }, { "name": "Run", "clip": "bench/run.json" } ],
          "transitions": [
            { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "speed", "mode": "greater", "value": 0.5 } ], "duration": 0.2 },
            { "from": "Run", "to": "Idle", "conditions": [ { "parameter": "speed", "mode": "less", "value": 0.5 } ], "duration": 0.2 } ] },
        { "name": "Upper", "weight": 0.5, "states": [ { "name": "Down", "clip": "bench/idle.json" }, { "name": "Aim", "clip": "bench/aim.json" } ],
          "transitions": [ { "from": "Down", "to": "Aim", "conditions": [ { "parameter": "aim" } ], "duration": 0.1 },
                           { "from": "Aim", "to": "Down", "conditions": [ { "parameter": "aim", "mode": "false" } ], "duration": 0.1 } ] },
        { "name": "Head", "weight": 1, "lookAtBone": "Body/Head", "states": [ { "name": "Look", "clip": "bench/head.json" } ] } ] })";
    std::string err;
    auto ctl = AnimatorController::FromJson(json::parse(doc), "bench/rig.json", err);
    if (!ctl) throw std::runtime_error(err);
    return static_cast<AnimatorController*>(Assets::Add("bench/rig.json", std::move(ctl)));
}

void BM_AnimatorsThreeLayers(benchmark::State& state) {
    RegisterEngineTypes();
    Types::RegisterComponent<Listener>("BenchAnimationListener");
    World world;
    InstallAnimation(world, EngineOptions{});
    world.CreateScene("bench");
    AnimatorController* ctl = MakeController();
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        Object& o = Object::Create("Enemy " + std::to_string(i));
        Transform& body = Object::Create("Body", &o.transform()).transform();
        // Together with Body, these names form the paths the curves and lookAtBone use, such as
        // Body/Head; a renamed bone would no longer match them.
        for (const char* bone : {"Head", "ArmL", "ArmR", "LegL", "LegR"})
            Object::Create(bone, &body);
        o.AddComponent<Listener>();
        Animator& a = o.AddComponent<Animator>();
        a.controller = ctl;
        // Spreads the starting states and offsets so the animators don't run in lockstep: animator
        // 13 starts in Run at 0.3, animator 20 in Idle at 0.
        a.Play(i % 2 ? "Run" : "Idle", 0, static_cast<float>(i % 10) / 10.0f);
        animators.push_back(&a);
    }
    long frame = 0;
    for (auto _ : state) {
        // Every animator changes its parameters once a second, at a different frame each.
        for (size_t i = 0; i < animators.size(); ++i)
            if ((frame + static_cast<long>(i)) % 60 == 0) {
                // With 200 animators, three or four flip on a frame: frame 0 takes 0, 60, 120 and
                // 180, frame 1 takes 59, 119 and 179. Speed and aim change together, so crossfades
                // in the Base and Upper layers overlap.
                animators[i]->SetFloat("speed", animators[i]->GetFloat("speed") > 0.5f ? 0.0f : 1.0f);
                animators[i]->SetBool("aim", !animators[i]->GetBool("aim"));
            }
        world.Step(1.0f / 60.0f);
        ++frame;
    }
    state.counters["animators"] = static_cast<double>(animators.size());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The library may call this function several times while choosing an iteration count, and each
    // call adds the same asset paths again.
    Assets::Clear();
}
// The time reported is for one frame of all 200 animators, so 1000 microseconds would mean 5 per
// animator.
BENCHMARK(BM_AnimatorsThreeLayers)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
