// The frame's order, whole, as World.h documents it: the engine systems' phases and the components'
// callbacks of one frame in one expected list. Whatever gains a slot in the frame (a new System
// phase, a new component callback, a system that must run at a set point) adds its line to this list
// in the same change.
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/input/InputBackend.h"
#include "engine/platform/LoopIo.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/core/Recording.h"

namespace engine::testing {
namespace {

// Level scenes made in code: each holds one recorded root named after the scene.
std::string LoadRecordedScene(World& world, Scene& scene, const std::string& path) {
    Object& root = world.NewObject(path + "Root", &scene, true);
    root.AddComponent<Recorder>();
    world.FinishLoad({&root});
    return {};
}

// One line a callback, so a changed order shows as a diff of the whole frame.
std::string Joined(const Lines& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// A back end that draws (so the render system collects a frame) and notes when it does.
class JournalRenderer final : public Renderer {
  public:
    void Draw(const FrameData&) override { Note("Renderer.Draw"); }
    bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
    const char* name() const override { return "journal"; }
};

Routine NoteAfter(auto wait, std::string line) {
    co_await wait;
    Note(std::move(line));
}

// The window loop's tool (the designer inspector), journaled: its turn comes before the frame.
class JournalTool final : public LoopControl {
  public:
    bool hold = false;
    std::unique_ptr<InputBackend> WrapInput(std::unique_ptr<InputBackend> w, bool) override { return w; }
    bool BeforeFrame(float&, bool) override {
        Note("Tool.BeforeFrame");
        return !hold;
    }
    void Held() override { Note("Tool.Held"); }
    void EndLoop() override {}
};

TEST(FrameOrder, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
    CoreWorld cw;
    World& w = cw.world;
    w.AddSystem(std::make_unique<JournalSystem>("Systems"));
    RenderSystem& render =
        w.AddSystem(std::make_unique<RenderSystem>(nullptr, std::make_unique<JournalRenderer>()));
    render.SetPresenter([](FrameData&) {
        Note("Render.Presenter");
        return false;
    });
    // The render system's overlay pass: a tool's panels, drawn right after the frame's draw.
    render.SetOverlayPass([] { Note("Render.Overlay"); });
    JournalTool tool;
    loop::RunIo io;
    w.SetBuildList({"levelA", "levelB"});
    w.SetSceneLoader(LoadRecordedScene);
    ASSERT_EQ(w.LoadSceneNow("levelA", 0), "");

    Recorder& early = Recorded("Early", nullptr, true);
    Recorder& doomed = Recorded("Doomed");
    Recorder& delayed = Recorded("Delayed");
    const float step = World::kFixedDelta;  // one physics step a frame
    cw.Frames(1, step);

    // What the frame below meets: a component made between frames, one made during the physics
    // step, a destroy from OnUpdate, a delayed destroy that falls due, routines waiting for each
    // kind of wait, and scene operations asked for before the frame.
    Recorded("Fresh", nullptr, true);
    early.onFixedUpdate = [](Recorder& self) {
        Recorded("Spawned", nullptr, true);
        self.onFixedUpdate = nullptr;
    };
    early.onUpdate = [&](Recorder& self) {
        Destroy(doomed.object());
        self.onUpdate = nullptr;
    };
    Destroy(delayed.object(), step / 2);
    early.StartRoutine(NoteAfter(NextFixedStep(), "Routine.AfterFixedStep"));
    early.StartRoutine(NoteAfter(Seconds(step / 2), "Routine.AfterSeconds"));
    early.StartRoutine(NoteAfter(NextFrame(), "Routine.AfterFrame"));
    Scenes::UnloadAsync(0);
    Scenes::LoadAdditiveAsync(1);
    TakeJournal();

    const Lines expected = {
        // the window loop's tool, outside the frame: the inspector's input, content reloads, panels
        "Tool.BeforeFrame",
        // input edges
        "Systems.BeginFrame",
        // starts owed from before the frame
        "Fresh.Start",
        // each physics step: OnFixedUpdate, the step, its trigger contacts, the routines waiting for it
        "Early.Fixed",
        "Spawned.Create",
        "Spawned.Enable",
        "Fresh.Fixed",
        "Systems.FixedStep",
        "Systems.AfterFixedStep",
        "Routine.AfterFixedStep",
        // starts of what the steps made
        "Spawned.Start",
        "Early.Update",
        "Fresh.Update",
        "Spawned.Update",
        // routines whose game-time or frame wait is over
        "Routine.AfterSeconds",
        "Routine.AfterFrame",
        // animation (state machines, events, OnIK in the look-at passes), navigation
        "Systems.Animate",
        "Systems.Navigate",
        "Early.LateUpdate",
        "Fresh.LateUpdate",
        "Spawned.LateUpdate",
        // due delayed destroys and the teardown of destroyed objects
        "Doomed.Disable",
        "Doomed.Destroy",
        "Delayed.Disable",
        "Delayed.Destroy",
        // scene operations, in the order they were asked for
        "Systems.SceneUnloading levelA",
        "levelARoot.Disable",
        "levelARoot.Destroy",
        "levelBRoot.Create",
        "levelBRoot.Enable",
        "Systems.SceneLoaded levelB",
        // presentation
        "Systems.Layout",
        "Systems.Render",
        // the render system's frame: collected, shown to the presenter (a replay), drawn
        "Render.Presenter",
        "Renderer.Draw",
        "Render.Overlay",
        "Systems.Audio",
        // what follows the frame's cost
        "Systems.Adapt",
        // a world the tool holds runs no frame: Held draws it as it stands
        "Tool.BeforeFrame",
        "Tool.Held",
    };
    EXPECT_TRUE(loop::Frame(io, w, &tool, step));
    tool.hold = true;
    EXPECT_FALSE(loop::Frame(io, w, &tool, step));
    EXPECT_EQ(Joined(TakeJournal()), Joined(expected));
}

}  // namespace
}  // namespace engine::testing
