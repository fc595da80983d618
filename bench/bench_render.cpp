// CPU time per frame of the render and UI systems: 500 lit objects and a full UI canvas, with
// the null back end (collection, layout and text only) and, where a display exists, GLES 3.
// The shipped level scenes (street, harbour, warehouse: skinned enemies, weapon, arms, their kits)
// are measured the same way, with draw calls and triangles as counters (GL figures include the
// shadow pass).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "engine/Engine.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

struct BenchScene {
    World world;
    std::vector<std::unique_ptr<Material>> materials;
    RenderSystem* rs = nullptr;

    explicit BenchScene(std::unique_ptr<RenderSystem> system) {
        world.CreateScene("bench");
        rs = &world.AddSystem(std::move(system));
        world.AddSystem(std::make_unique<UiSystem>());
        Object& cam = Object::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 6, 20});
        cam.transform().LookAt({0, 0, 0});
        cam.AddComponent<Camera>().fieldOfView = 80;
        Object& sun = Object::Create("Sun");
        sun.transform().SetEulerAngles({-50, -30, 0});
        sun.AddComponent<Light>();
        for (int i = 0; i < 8; ++i) {
            auto m = std::make_unique<Material>();
            m->color = {0.2f + 0.1f * i, 0.5f, 0.9f - 0.1f * i, 1};
            m->outline = i == 0;
            materials.push_back(std::move(m));
        }
        const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                       PrimitiveType::Cylinder};
        for (int i = 0; i < 500; ++i) {
            Object& o = Object::Create("prop");
            o.transform().SetPosition(
                {static_cast<float>(i % 25) * 1.6f - 20, 0.5f, -static_cast<float>(i / 25) * 1.6f});
            auto& r = o.AddComponent<MeshRenderer>();
            r.primitive = kinds[i % 4];
            r.materials = {materials[static_cast<size_t>(i) % materials.size()].get()};
        }
        Object& fx = Object::Create("sparks");
        auto& e = fx.AddComponent<ParticleEmitter>();
        e.looping = true;
        e.rateOverTime = 200;
        BuildCanvas();
    }

    RectTransform& Element(Object& parent, vec2 aMin, vec2 aMax, vec2 pos, vec2 size) {
        Object& o = Object::Create("element", &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = aMin;
        rt.anchorMax = aMax;
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return rt;
    }

    // A gameplay screen's worth: header with money and level texts, a row of 20 bar icons,
    // buttons with labels, a few overlays.
    void BuildCanvas() {
        Object& canvas = Object::Create("Canvas");
        canvas.AddComponent<Canvas>();
        auto& header = Element(canvas, {0, 1}, {1, 1}, {0, -120}, {0, 240});
        header.object().AddComponent<Image>().color = {0, 0, 0, 0.5f};
        for (int i = 0; i < 4; ++i) {
            auto& t = Element(header.object(), {0.25f * i, 0}, {0.25f * (i + 1), 1}, {0, 0}, {0, 0});
            auto& text = t.object().AddComponent<Text>();
            text.text = i == 0 ? "LV.42" : i == 1 ? "12345678" : i == 2 ? "Level 7" : "+100";
            text.fontSize = 60;
        }
        auto& row = Element(canvas, {0, 0.8f}, {1, 0.8f}, {0, 0}, {-80, 60});
        row.object().AddComponent<HorizontalLayoutGroup>().spacing = 8;
        for (int i = 0; i < 20; ++i)
            Element(row.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 60})
                .object()
                .AddComponent<Image>();
        for (int i = 0; i < 6; ++i) {
            auto& b = Element(canvas, {0.5f, 0.1f + 0.1f * i}, {0.5f, 0.1f + 0.1f * i}, {0, 0}, {600, 160});
            b.object().AddComponent<Image>();
            b.object().AddComponent<Button>();
            auto& label = Element(b.object(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
            label.object().AddComponent<Text>().text = "CONTINUE";
        }
        for (int i = 0; i < 3; ++i) {
            auto& overlay = Element(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
            overlay.object().AddComponent<Image>().color = {1, 0, 0, 0.1f};
        }
        auto& aim = Element(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
        aim.object().AddComponent<Image>().color = {0, 1, 0, 1};
    }
};

void BM_FrameNullRenderer(benchmark::State& state) {
    Screen::SetSize(1080, 2340);
    BenchScene scene(std::make_unique<RenderSystem>());
    scene.world.Step(1.0f / 60);
    for (auto _ : state)
        scene.world.Step(1.0f / 60);
    // The null back end gathers nothing: count what a drawing one would get.
    FrameData f;
    scene.rs->Collect(f);
    state.counters["meshes"] = static_cast<double>(f.meshes.size());
    state.counters["uiVertices"] =
        static_cast<double>(scene.world.GetSystem<UiSystem>()->overlay().vertices.size());
}
BENCHMARK(BM_FrameNullRenderer)->Unit(benchmark::kMicrosecond);

// What a drawing back end's frame gathers from the scene (cameras, meshes, lights, the overlay).
void BM_CollectFrame(benchmark::State& state) {
    Screen::SetSize(1080, 2340);
    BenchScene scene(std::make_unique<RenderSystem>());
    scene.world.Step(1.0f / 60);
    FrameData f;
    for (auto _ : state)
        scene.rs->Collect(f);
    state.counters["meshes"] = static_cast<double>(f.meshes.size());
}
BENCHMARK(BM_CollectFrame)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutOnly(benchmark::State& state) {
    Screen::SetSize(1080, 2340);
    BenchScene scene(std::make_unique<RenderSystem>());
    UiSystem* ui = scene.world.GetSystem<UiSystem>();
    for (auto _ : state)
        ui->LayoutNow();
}
BENCHMARK(BM_UiLayoutOnly)->Unit(benchmark::kMicrosecond);

/// A render system on a real window without vsync for the GL figures; null after marking the
/// benchmark skipped when there is no display or no GL context.
std::unique_ptr<RenderSystem> WindowedOrSkip(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb for the GL figure");
        return nullptr;
    }
    WindowOptions wo;
    wo.vsync = false;
    auto rs = RenderSystem::CreateWindowed(wo);
    if (!rs->window()) {
        state.SkipWithError(rs->error().c_str());
        return nullptr;
    }
    return rs;
}

void BM_FrameGles3(benchmark::State& state) {
    auto rs = WindowedOrSkip(state);
    if (!rs) return;
    BenchScene scene(std::move(rs));
    scene.world.Step(1.0f / 60);
    for (auto _ : state) {
        scene.world.Step(1.0f / 60);
        scene.rs->Present();
    }
}
BENCHMARK(BM_FrameGles3)->Unit(benchmark::kMicrosecond);

// A level scene as shipped (build index 2 on), seen from its player rig a few frames after loading.
struct LevelScene {
    MemoryStore store;
    World world;
    RenderSystem* rs = nullptr;
    bool ok = false;
    std::string name;
    Log::Sink previousSink;

    LevelScene(std::unique_ptr<RenderSystem> system, int buildIndex) {
        previousSink = Log::SetSink([](LogLevel, std::string_view) {});
        Screen::SetSize(540, 1170);
        rs = &world.AddSystem(std::move(system));  // before the engine's, which then keep it
        EngineOptions o;
        o.headless = true;
        InitEngine(world, o);
        RegisterGameTypes();
        // Another content folder (an older build's) for before-and-after figures of the same code.
        if (const char* root = std::getenv("SLOWFIRE_BENCH_CONTENT")) Assets::SetRoot(root);
        world.SetStore(&store);
        const size_t i = static_cast<size_t>(buildIndex);
        ok = LoadBuildList(world).empty() && world.buildList().size() > i &&
             world.LoadSceneNow(world.buildList()[i], buildIndex).empty();
        if (ok) name = world.buildList()[i];
        for (int i = 0; ok && i < 5; ++i)
            world.Step(1.0f / 60);
    }
    ~LevelScene() {
        world.SetStore(nullptr);
        Log::SetSink(previousSink);
    }
    void Count(benchmark::State& state) {
        FrameData f;
        rs->Collect(f);
        // What the GLES 3 back end draws of this frame, the phone budget's measure: the shadow pass
        // (the opaque lit meshes the first view sees), per view the sky, the meshes in its culling
        // mask, their outlines and one call per run of same-texture, same-blend particles, lines
        // and sprites, then the vignette and the UI's runs.
        size_t draws = 0, tris = 0, casters = 0, casterTris = 0;
        size_t gl = f.overlay.batches.size() + (f.views.empty() || !f.environment.vignette ? 0 : 1);
        for (size_t i = 0; i < f.views.size(); ++i) {
            const CameraView& v = f.views[i];
            gl += (v.clear == 0) + v.transparent.batches.size();
            for (const MeshDraw& d : f.meshes) {
                if (!v.Draws(d)) continue;
                const bool opaque = !d.material->transparent();
                ++draws;
                tris += d.mesh->triangleCount();
                gl += 1 + (d.material->outline && opaque);
                if (i == 0 && opaque && d.material->lit) {
                    ++casters;
                    casterTris += d.mesh->triangleCount();
                }
            }
        }
        gl += casters;
        state.counters["draws"] = static_cast<double>(draws);
        state.counters["triangles"] = static_cast<double>(tris);
        state.counters["views"] = static_cast<double>(f.views.size());
        state.counters["glDraws"] = static_cast<double>(gl);
        state.counters["shadowTriangles"] = static_cast<double>(casterTris);
        // What a drawing back end really issued for its last frame (0 for the null one).
        if (int issued = rs->renderer().lastDrawCalls()) state.counters["glDrawsIssued"] = issued;
        state.SetLabel(name);
    }
};

void BM_LevelFrameNullRenderer(benchmark::State& state) {
    LevelScene scene(std::make_unique<RenderSystem>(), static_cast<int>(state.range(0)));
    if (!scene.ok) {
        state.SkipWithError("the shipped level did not load");
        return;
    }
    for (auto _ : state)
        scene.world.Step(1.0f / 60);
    scene.Count(state);
}
// Build indices 2, 3, 4: the street, the harbour and the warehouse.
BENCHMARK(BM_LevelFrameNullRenderer)->ArgName("scene")->DenseRange(2, 4)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameGles3(benchmark::State& state) {
    auto rs = WindowedOrSkip(state);
    if (!rs) return;
    LevelScene scene(std::move(rs), static_cast<int>(state.range(0)));
    if (!scene.ok) {
        state.SkipWithError("the shipped level did not load");
        return;
    }
    for (auto _ : state) {
        scene.world.Step(1.0f / 60);
        scene.rs->Present();
    }
    scene.Count(state);
}
BENCHMARK(BM_LevelFrameGles3)->ArgName("scene")->DenseRange(2, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
