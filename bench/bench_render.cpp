// CPU time per frame of the render and UI systems: 500 lit objects and a full UI canvas, with
// the null back end (collection, layout and text only) and, where a display exists, GLES 3.
// The shipped level scenes (street, harbour, warehouse: skinned enemies, weapon, arms, their kits)
// are measured the same way at the end of their played battle zones, with the draw calls and
// triangles of every pass as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "app/LevelStart.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/FileIo.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatches.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/AutoplayBot.h"
#include "game/EnemyIterationCounter.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "player/AnimatorLogic.h"
#include "player/PlayerController.h"
#include "save/SaveData.h"
#include "save/SaveManager.h"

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

// A level scene as the player sees it at its heaviest: the autoplay bot plays every battle-zone set
// of the scene (each in its first row of the level table) once with the gun that row hands out and
// once with the bow, and the frame is counted at the end of each battle zone, corpses and stuck
// arrows in view. The counters are the largest over those end views; the timed frames are the end
// view of the last zone played, held there (the run track stopped).
constexpr float kFrame = 1.0f / 60.0f;

struct LevelRow {
    int world = 0, level = 0, scene = 0, set = 0;
};

/// Every row of the level table (the main scene's GameCore), in table order.
std::vector<LevelRow> TableRows(std::string& error) {
    json build, main;
    if (!(error = ReadJsonFile(Assets::FullPath("build.json"), build)).empty()) return {};
    const json scenes = build.value("scenes", json::array());
    if (scenes.size() < 2 || !scenes[1].is_string()) {
        error = "build.json: no main scene";
        return {};
    }
    if (!(error = ReadJsonFile(Assets::FullPath(scenes[1].get<std::string>()), main)).empty()) return {};
    std::vector<LevelRow> rows;
    std::function<void(const json&)> walk = [&](const json& objects) {
        for (const json& o : objects) {
            for (const json& c : o.value("components", json::array())) {
                if (c.value("type", "") != "GameCore") continue;
                const json worlds = c.value("fields", json::object()).value("worlds", json::array());
                for (size_t w = 0; w < worlds.size(); ++w) {
                    const json levels = worlds[w].value("levels", json::array());
                    for (size_t l = 0; l < levels.size(); ++l)
                        rows.push_back({static_cast<int>(w), static_cast<int>(l),
                                        levels[l].value("sceneID", -1), levels[l].value("enemyPoolID", 0)});
                }
            }
            walk(o.value("children", json::array()));
        }
    };
    walk(main.value("objects", json::array()));
    return rows;
}

/// The first row of the level table for each battle-zone set of the scene at `buildIndex`.
std::vector<LevelRow> RowsOfScene(int buildIndex, std::string& error) {
    std::vector<LevelRow> rows;
    for (const LevelRow& r : TableRows(error)) {
        const bool seen =
            std::any_of(rows.begin(), rows.end(), [&r](const LevelRow& k) { return k.set == r.set; });
        if (r.scene == buildIndex && !seen) rows.push_back(r);
    }
    if (error.empty() && rows.empty())
        error = "no level of the table plays build index " + std::to_string(buildIndex);
    return rows;
}

/// The build indices the level table plays, each once, lowest first: a scene added to the table is
/// measured without an edit here.
std::vector<int> LevelScenes(std::string& error) {
    std::vector<int> scenes;
    for (const LevelRow& r : TableRows(error))
        if (std::find(scenes.begin(), scenes.end(), r.scene) == scenes.end()) scenes.push_back(r.scene);
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}

void UseBenchContent() {
    Assets::Clear();
    Assets::SetRoot(SLOWFIRE_CONTENT_DIR);
    // Another content folder (an older build's) for before-and-after figures of the same code.
    if (const char* root = std::getenv("SLOWFIRE_BENCH_CONTENT")) Assets::SetRoot(root);
}

/// The game as the app runs it, headless, with the bot playing from a stored record.
struct PlayedLevel {
    MemoryStore store;
    World world;
    RenderSystem* rs = nullptr;
    Log::Sink previousSink;
    std::string error;

    PlayedLevel(LevelRow row, bool bow) {
        previousSink = Log::SetSink([](LogLevel, std::string_view) {});
        // A phone held upright (390 x 844 points at the web build's device pixel ratio cap of 2):
        // culling and detail follow the pixels drawn.
        Screen::SetSize(780, 1688);
        rs = &world.AddSystem(std::make_unique<RenderSystem>());
        rs->SetShadowMapSize(RenderSystem::kPhoneShadowMapSize);
        EngineOptions o;
        o.headless = true;
        InitEngine(world, o);
        RegisterGameTypes();
        world.SetStore(&store);
        if (!(error = app::PresetStoreAtLevel(store, row.world, row.level)).empty()) return;
        if (bow && !(error = PutBowInHand()).empty()) return;
        if (!(error = LoadBuildList(world)).empty() ||
            !(error = world.LoadSceneNow(world.buildList()[0], 0)).empty())
            return;
        world.AddSystem(std::make_unique<AutoplayBot>(AutoplayBot::Mode::Play));
    }
    ~PlayedLevel() {
        world.SetStore(nullptr);
        Log::SetSink(previousSink);
    }

    std::string PutBowInHand() {
        json bow;
        if (std::string e = ReadJsonFile(Assets::FullPath("data/weapons/bow.json"), bow); !e.empty())
            return e;
        const std::string name = bow.value("fields", json::object()).value("weaponName", "");
        SaveData d;
        if (SaveData::ReadResult r =
                SaveData::FromJson(store.GetString(SaveManager::kSaveKey).value_or(""), d);
            !r.exact())
            return "the preset record does not read back: " + r.Summary();
        d.playerInfo.currentWeaponName = name;
        for (auto& w : d.weaponInfo)
            w.isAvalable = w.isAvalable || w.weaponName == name;
        store.SetString(SaveManager::kSaveKey, d.ToJson());
        return {};
    }

    /// Plays until the last battle zone of the level's set has closed (its quota met), calling
    /// `atZoneEnd` on the frame each one closes; with `hold` the run track then stops, so that
    /// view stays. Returns the zones that closed; `lost` is set when the level was lost (a zone
    /// lost at its check leaves no end view: the loss unloads the level in the same step).
    int PlayZones(const std::function<void()>& atZoneEnd, bool hold, bool& lost) {
        int closed = 0;
        const AnimatorLogic* playing = nullptr;
        lost = false;
        for (int frame = 0; frame < 40000; ++frame) {
            world.Step(kFrame);
            AnimatorLogic* logic = AnimatorLogic::Current.get();
            GameCore* core = GameCore::instance.get();
            GameController* level = GameController::instance.get();
            if (playing && logic != playing) {
                lost = true;  // the level went (a loss unloads it before its next zone)
                break;
            }
            if (!logic || !core || !level || !level->startGame || !core->currentEnemyIteration) continue;
            playing = logic;
            // Each zone that closes moves the director's wave counter on.
            if (core->currentIteration <= closed) continue;
            ++closed;
            atZoneEnd();
            if (closed < static_cast<int>(core->currentEnemyIteration->enemyIterations.size())) continue;
            if (hold)
                if (PlayerController* p = level->player.get())
                    if (auto* track = p->object().GetComponent<Animator>()) track->SetEnabled(false);
            break;
        }
        return closed;
    }
};

/// What an end view draws, heaviest first (SLOWFIRE_BENCH_LIST=1): each pass's draws with their
/// triangles, mesh, material and place, so a change of content shows where its cost goes.
void ListDraws(const FrameData& f, const FrameCost& c) {
    size_t sprites = 0;
    for (const CameraView& v : f.views)
        sprites += v.transparent.batches.size();
    std::printf(
        "end view: %zu draws (%zu of the UI, %zu of particles, lines and sprites), %zu triangles, %zu "
        "in the shadow map\n",
        c.drawCalls, f.overlay.batches.size(), sprites, c.triangles, c.shadowTriangles);
    auto list = [&f](const char* pass, const std::vector<PassDraw>& draws) {
        std::vector<std::pair<size_t, std::string>> rows;
        size_t total = 0;
        for (const PassDraw& d : draws) {
            const MeshDraw& m = f.meshes[d.index];
            char at[96];
            std::snprintf(at, sizeof at, " at %.0f, %.0f (%.0f x %.0f m)%s", m.centre.x, m.centre.z,
                          2 * m.extent.x, 2 * m.extent.z, d.mesh != m.mesh ? ", far version" : "");
            const std::string what = d.mesh->path().empty()
                                         ? std::string("batch in the look of ") + m.material->path()
                                         : d.mesh->path() + " in " + m.material->path();
            rows.push_back({d.mesh->triangleCount(), what + at});
            total += d.mesh->triangleCount();
        }
        std::sort(rows.rbegin(), rows.rend());
        std::printf("  %s: %zu draws, %zu triangles\n", pass, draws.size(), total);
        for (size_t k = 0; k < rows.size() && k < 12; ++k)
            std::printf("    %7zu  %s\n", rows[k].first, rows[k].second.c_str());
    };
    for (size_t i = 0; i < f.views.size(); ++i)
        list(("view " + std::to_string(i)).c_str(), f.views[i].opaque);
    list("shadow map", f.shadow.casters);
}

/// Plays every run of the scene; the largest cost over the zones' end views lands in `worst`. The
/// last run is left held at its last zone's end. Null with the error set when a run cannot start.
std::unique_ptr<PlayedLevel> PlayScene(int buildIndex, FrameCost& worst, int& zones, int& lostRuns,
                                       std::string& error) {
    UseBenchContent();
    const std::vector<LevelRow> rows = RowsOfScene(buildIndex, error);
    if (!error.empty()) return nullptr;
    std::unique_ptr<PlayedLevel> run;
    zones = lostRuns = 0;
    for (size_t i = 0; i < rows.size() * 2; ++i) {
        const bool last = i + 1 == rows.size() * 2;
        run.reset();
        run = std::make_unique<PlayedLevel>(rows[i / 2], i % 2 == 1);
        if (!run->error.empty()) {
            error = run->error;
            return nullptr;
        }
        PlayedLevel& p = *run;
        bool lost = false;
        zones += p.PlayZones(
            [&] {
                FrameData f;
                p.rs->Collect(f);
                // The null back end takes no overlay: the UI's, as a drawing one would get it.
                f.overlay = p.world.GetSystem<UiSystem>()->overlay();
                const FrameCost c = CountFrame(f);
                if (std::getenv("SLOWFIRE_BENCH_LIST") && c.triangles > worst.triangles) ListDraws(f, c);
                worst.drawCalls = std::max(worst.drawCalls, c.drawCalls);
                worst.triangles = std::max(worst.triangles, c.triangles);
                worst.shadowDraws = std::max(worst.shadowDraws, c.shadowDraws);
                worst.shadowTriangles = std::max(worst.shadowTriangles, c.shadowTriangles);
                worst.meshDraws = std::max(worst.meshDraws, c.meshDraws);
            },
            last, lost);
        lostRuns += lost;
    }
    return run;
}

void ReportCost(benchmark::State& state, const FrameCost& worst, int zones, int lostRuns, int buildIndex) {
    // The phone's budget: at most 100 000 triangles on screen, 50 000 in the shadow map and 120
    // draw calls over every pass.
    state.counters["draws"] = static_cast<double>(worst.drawCalls);
    state.counters["triangles"] = static_cast<double>(worst.triangles);
    state.counters["shadowTriangles"] = static_cast<double>(worst.shadowTriangles);
    state.counters["shadowDraws"] = static_cast<double>(worst.shadowDraws);
    state.counters["meshDraws"] = static_cast<double>(worst.meshDraws);
    state.counters["zoneEnds"] = zones;
    state.counters["lostRuns"] = lostRuns;
    state.SetLabel(World::current().buildList().size() > static_cast<size_t>(buildIndex)
                       ? World::current().buildList()[static_cast<size_t>(buildIndex)]
                       : "");
}

void BM_LevelFrameNullRenderer(benchmark::State& state) {
    const int buildIndex = static_cast<int>(state.range(0));
    FrameCost worst;
    int zones = 0, lostRuns = 0;
    std::string error;
    std::unique_ptr<PlayedLevel> held = PlayScene(buildIndex, worst, zones, lostRuns, error);
    if (!held) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        held->world.Step(kFrame);
    ReportCost(state, worst, zones, lostRuns, buildIndex);
}

// The held end view drawn by the GLES 3 back end in a window: the frame's collection and drawing,
// with what the back end really issued beside the count.
void BM_LevelFrameGles3(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb for the GL figure");
        return;
    }
    const int buildIndex = static_cast<int>(state.range(0));
    FrameCost worst;
    int zones = 0, lostRuns = 0;
    std::string error;
    std::unique_ptr<PlayedLevel> held = PlayScene(buildIndex, worst, zones, lostRuns, error);
    if (!held) {
        state.SkipWithError(error.c_str());
        return;
    }
    WindowOptions wo;
    wo.vsync = false;
    std::unique_ptr<Window> window = Window::Open(wo, error);
    std::unique_ptr<Renderer> gl = window ? MakeGles3Renderer(error) : nullptr;
    if (!gl) {
        state.SkipWithError(error.c_str());
        return;
    }
    FrameData f;
    for (auto _ : state) {
        held->world.Step(kFrame);
        held->rs->Collect(f);
        gl->Draw(f);
        window->SwapBuffers();
    }
    ReportCost(state, worst, zones, lostRuns, buildIndex);
    const FrameCost held_cost = CountFrame(f);
    state.counters["heldDraws"] = static_cast<double>(held_cost.drawCalls);
    state.counters["glDrawsIssued"] = gl->lastDrawCalls();
}

// Merging a level scene's still pieces into its cells and their far versions: what the first
// frame after a level loads pays (a drawing back end builds them then).
void BM_LevelStaticBatches(benchmark::State& state) {
    const int buildIndex = static_cast<int>(state.range(0));
    Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    UseBenchContent();
    World world;
    EngineOptions o;
    o.headless = true;
    InitEngine(world, o);
    RegisterGameTypes();
    MemoryStore store;
    world.SetStore(&store);
    if (!LoadBuildList(world).empty() || world.buildList().size() <= static_cast<size_t>(buildIndex) ||
        !world.LoadSceneNow(world.buildList()[static_cast<size_t>(buildIndex)], buildIndex).empty()) {
        state.SkipWithError("the level scene does not load");
        world.SetStore(nullptr);
        Log::SetSink(previous);
        return;
    }
    std::vector<const MeshRenderer*> batched;
    for (MeshRenderer* r : world.Live<MeshRenderer>())
        if (r->batch && r->object().layer() == 0) batched.push_back(r);
    const Material fallback;
    size_t draws = 0, triangles = 0;
    for (auto _ : state) {
        StaticBatches batches;
        std::vector<MeshDraw> out;
        batches.Draw(batched, fallback, out);
        draws = out.size();
        triangles = 0;
        for (const MeshDraw& d : out)
            triangles += d.mesh->triangleCount();
    }
    state.counters["pieces"] = static_cast<double>(batched.size());
    state.counters["cells"] = static_cast<double>(draws);
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetLabel(world.buildList()[static_cast<size_t>(buildIndex)]);
    world.SetStore(nullptr);
    Log::SetSink(previous);
}

}  // namespace

// The level benchmarks run once per scene the level table plays (read from the content here).
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    UseBenchContent();
    std::string error;
    const std::vector<int> scenes = LevelScenes(error);
    if (!error.empty()) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    for (const int scene : scenes)
        benchmark::RegisterBenchmark("BM_LevelFrameNullRenderer", BM_LevelFrameNullRenderer)
            ->ArgName("scene")
            ->Arg(scene)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(300);
    for (const int scene : scenes)
        benchmark::RegisterBenchmark("BM_LevelFrameGles3", BM_LevelFrameGles3)
            ->ArgName("scene")
            ->Arg(scene)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(30);
    for (const int scene : scenes)
        benchmark::RegisterBenchmark("BM_LevelStaticBatches", BM_LevelStaticBatches)
            ->ArgName("scene")
            ->Arg(scene)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
