#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/inspector/InputRouter.h"
#include "engine/inspector/Inspector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine::testing {
namespace {

using To = InputRouter::To;

InputEvent Ev(InputEvent::Type t, vec2 pos = vec2(0), int button = 0, Key key = Key::None) {
    InputEvent e;
    e.type = t;
    e.pos = pos;
    e.button = button;
    e.key = key;
    return e;
}

TEST(InputRouter, WhatTheInspectorTakesNeverReachesTheGame) {
    using T = InputEvent::Type;
    const vec2 panel{10, 10}, game{300, 300};
    InputRouter::Panels panels;
    panels.cover = [](vec2 p) { return p.x < 100; };  // the left strip is a panel
    struct Step {
        InputEvent event;
        bool open;
        bool wantsKeys;
        To to;
        bool pick;
    };
    const std::vector<std::vector<Step>> sequences = {
        // A click on a panel is the inspector's: it must not fire.
        {{Ev(T::PointerDown, panel), true, false, To::Inspector, false},
         {Ev(T::PointerMove, game), true, false, To::Inspector, false},
         {Ev(T::PointerUp, game), true, false, To::Inspector, false}},
        // A press the game began stays the game's, over a panel too.
        {{Ev(T::PointerDown, game), true, false, To::Game, false},
         {Ev(T::PointerMove, panel), true, false, To::Game, false},
         {Ev(T::PointerUp, panel), true, false, To::Game, false},
         {Ev(T::PointerMove, panel), true, false, To::Inspector, false},
         {Ev(T::PointerMove, game), true, false, To::Game, false}},
        // Ctrl-click on the game view picks; the modifier itself is still the game's key.
        {{Ev(T::KeyDown, game, 0, Key::LeftControl), true, false, To::Game, false},
         {Ev(T::PointerDown, game), true, false, To::Inspector, true},
         {Ev(T::PointerUp, game), true, false, To::Inspector, false},
         {Ev(T::KeyUp, game, 0, Key::LeftControl), true, false, To::Game, false},
         {Ev(T::PointerDown, game), true, false, To::Game, false},
         {Ev(T::PointerUp, game), true, false, To::Game, false}},
        // Alt picks too; the secondary button does not.
        {{Ev(T::KeyDown, game, 0, Key::LeftAlt), true, false, To::Game, false},
         {Ev(T::PointerDown, game, 1), true, false, To::Game, false},
         {Ev(T::PointerDown, game), true, false, To::Inspector, true}},
        // Keys: the game's while the game view has the pointer, even with a text field active.
        {{Ev(T::PointerMove, game), true, true, To::Game, false},
         {Ev(T::KeyDown, game, 0, Key::W), true, true, To::Game, false},
         {Ev(T::KeyUp, game, 0, Key::W), true, true, To::Game, false},
         {Ev(T::PointerMove, panel), true, true, To::Inspector, false},
         {Ev(T::KeyDown, panel, 0, Key::Q), true, true, To::Inspector, false},
         {Ev(T::PointerMove, game), true, true, To::Game, false},
         {Ev(T::KeyUp, game, 0, Key::Q), true, true, To::Inspector, false},
         // Over a panel with no text field, keys stay the game's.
         {Ev(T::PointerMove, panel), true, false, To::Inspector, false},
         {Ev(T::KeyDown, panel, 0, Key::Alpha1), true, false, To::Game, false}},
        // Closed, it takes nothing but the releases of what it took while open.
        {{Ev(T::PointerDown, panel), true, false, To::Inspector, false},
         {Ev(T::PointerUp, panel), false, false, To::Inspector, false},
         {Ev(T::PointerDown, panel), false, false, To::Game, false},
         {Ev(T::PointerUp, panel), false, false, To::Game, false},
         {Ev(T::ScreenSize), true, false, To::Game, false}},
    };
    for (size_t s = 0; s < sequences.size(); ++s) {
        InputRouter router;
        for (size_t i = 0; i < sequences[s].size(); ++i) {
            const Step& st = sequences[s][i];
            panels.wantsKeys = st.wantsKeys;
            bool pick = true;
            EXPECT_EQ(router.Route(st.event, st.open, panels, pick), st.to)
                << "sequence " << s << ", step " << i;
            EXPECT_EQ(pick, st.pick) << "sequence " << s << ", step " << i;
        }
    }
}

// A headless world driven the way the desktop loop drives it, with the window's input scripted.
struct LoopWorld : ::testing::Test {
    static RenderSystem& Init(World& w) {
        Screen::SetSize(540, 1170);
        EngineOptions o;
        o.headless = true;
        InitEngine(w, o);
        return *w.GetSystem<RenderSystem>();
    }
    LoopWorld() {
        input = world.GetSystem<InputSystem>();
        auto script = std::make_unique<ScriptedInput>();
        window = script.get();
        input->SetBackend(inspector.WrapInput(std::move(script), false));
        inspector.SetOpen(true);
    }
    ~LoopWorld() override { Screen::SetSize(1080, 2340); }
    /// One pass of the loop: the inspector's turn, then the frame it allows.
    bool Frame(float& dt) {
        if (!inspector.BeforeFrame(dt, false)) return false;
        world.Step(dt);
        return true;
    }
    void Frame() {
        float dt = 1.0f / 60;
        Frame(dt);
    }
    World world;
    Inspector inspector{world, Init(world)};
    InputSystem* input = nullptr;
    ScriptedInput* window = nullptr;
};

TEST_F(LoopWorld, AClickOnAPanelNeitherFiresNorEntersTheRecording) {
    Frame();  // the panels are laid out once before anything can land on them
    // The scene tree's panel is at the top left; the middle of the screen is the game view.
    window->Next().PointerDown(100, 1170 - 100).PointerUp();
    Frame();
    EXPECT_FALSE(input->state().pointerDown[0]);
    EXPECT_TRUE(input->frameEvents().empty());
    window->Next().PointerDown(270, 420).PointerUp();
    Frame();
    EXPECT_TRUE(input->state().pointerDown[0]);
    ASSERT_EQ(input->frameEvents().size(), 2u);
    EXPECT_EQ(input->frameEvents()[0].pos, vec2(270, 420));
}

TEST_F(LoopWorld, PauseStepAndSpeedScaleTheLoopsStepAndNeverTheTimeScale) {
    inspector.SetSpeed(0.5f);
    float dt = 0.02f;
    EXPECT_TRUE(Frame(dt));
    EXPECT_FLOAT_EQ(dt, 0.01f);
    inspector.Pause();
    const long frames = world.frameCount();
    const float now = Time::now();
    dt = 0.02f;
    EXPECT_FALSE(Frame(dt));
    EXPECT_FALSE(Frame(dt));
    EXPECT_EQ(world.frameCount(), frames);
    inspector.Step();
    EXPECT_TRUE(Frame(dt));
    EXPECT_FALSE(Frame(dt));
    EXPECT_EQ(world.frameCount(), frames + 1);
    EXPECT_FLOAT_EQ(Time::now(), now + 0.01f);
    EXPECT_EQ(Time::scale(), 1.0f);

    // A replay keeps its recorded steps; a lower speed only holds frames in between.
    inspector.Resume();
    int stepped = 0;
    for (int i = 0; i < 8; ++i) {
        float recorded = 0.02f;
        if (inspector.BeforeFrame(recorded, true)) {
            EXPECT_EQ(recorded, 0.02f);
            ++stepped;
        }
    }
    EXPECT_EQ(stepped, 4);
}

TEST_F(LoopWorld, ACtrlClickPicksWhatIsUnderItTriggersIncludedAndTheGameSeesNoClick) {
    world.CreateScene("Yard");
    inspector.SelectWhenPresent("Wall");
    Object& eye = Object::Create("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    Object& gate = Object::Create("Gate");  // a trigger in front of a wall
    gate.transform().SetPosition({0, 0, -5});
    auto& shell = gate.AddComponent<BoxCollider>();
    shell.size = {40, 40, 0.5f};
    shell.isTrigger = true;
    Object& wall = Object::Create("Wall");
    wall.transform().SetPosition({0, 0, -10});
    wall.AddComponent<BoxCollider>().size = {40, 40, 0.5f};
    Frame();
    EXPECT_EQ(inspector.selection(), &wall);  // selected by name once it exists
    // The game's own rays never see the trigger.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(&hit.collider->object(), &wall);

    inspector.SelectWhenPresent("Later");
    window->Next().KeyDown(Key::LeftControl).PointerDown(270, 420).PointerUp().KeyUp(Key::LeftControl);
    Frame();
    EXPECT_EQ(inspector.selection(), &gate);
    EXPECT_FALSE(input->state().pointerDown[0]);
    EXPECT_TRUE(input->state().keyDown[static_cast<int>(Key::LeftControl)]);
    Object::Create("Later");
    Frame();
    EXPECT_EQ(inspector.selection(), &gate);  // the pick dropped the selection still waiting
    // Without the modifier the same click is the game's.
    window->Next().PointerDown(270, 420).PointerUp();
    Frame();
    EXPECT_TRUE(input->state().pointerDown[0]);
}

}  // namespace
}  // namespace engine::testing
