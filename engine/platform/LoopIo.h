#pragma once
// What every main-loop driver shares: replay and record around World::Step. Internal to the
// platform module's drivers.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainLoop.h"

namespace engine::loop {

struct RunIo {
    InputSystem* input = nullptr;
    std::unique_ptr<InputRecorder> recorder;
    InputRecording replay;
    bool replaying = false;
    long index = 0;  // frames run so far

    std::string Open(World& world, const LoopOptions& o) {
        input = world.GetSystem<InputSystem>();
        if ((!o.replayPath.empty() || !o.recordPath.empty()) && !input)
            return "--record and --replay need the input system (InitEngine installs it)";
        if (!o.replayPath.empty()) {
            std::string error;
            if (!InputRecording::Load(o.replayPath, replay, error)) return error;
            input->SetBackend(std::make_unique<ReplayInput>(replay));
            replaying = true;
        }
        if (!o.recordPath.empty()) {
            std::string error;
            recorder = InputRecorder::Open(o.recordPath, error);
            if (!recorder) return error;
        }
        return {};
    }

    long Frames(const LoopOptions& o, long otherwise) const {
        if (o.frames >= 0) return o.frames;
        if (replaying) return long(replay.frames.size());
        if (!o.screenshotPath.empty()) return 30;  // enough for the first scene to settle
        return otherwise;
    }

    float Dt(float live) const { return replaying ? replay.FrameDelta(index, live) : live; }

    void Step(World& world, float dt) {
        world.Step(dt);
        if (recorder) {
            std::vector<InputEvent> events = input->frameEvents();
            const bool hasSize = std::any_of(events.begin(), events.end(), [](const InputEvent& e) {
                return e.type == InputEvent::Type::ScreenSize;
            });
            if (index == 0 && !hasSize) {
                // A replay lays the screens out as this run saw them, so presses land on the same buttons.
                InputEvent size;
                size.type = InputEvent::Type::ScreenSize;
                size.size = {Screen::width(), Screen::height()};
                events.insert(events.begin(), size);
            }
            // A recording with a frame missing would replay another run: stop with the reason.
            if (!recorder->Write({index, dt, events})) Application::Fail(recorder->error());
        }
        ++index;
    }
};

/// One pass of a window's loop once its events are in: the loop's tool has its turn outside the
/// frame (it may scale the step or hold the world), then the frame runs, or Held in its place.
/// Returns false when the world was held.
inline bool Frame(RunIo& io, World& world, LoopControl* control, float dt) {
    if (control && !control->BeforeFrame(dt, io.replaying)) {
        control->Held();
        return false;
    }
    io.Step(world, dt);
    return true;
}

inline LoopResult Fail(std::string error, long frames = 0) {
    return {1, frames, std::move(error)};
}

/// Focus changes reach the game as input at the next frame start, so recordings keep them (and a
/// replay plays the recorded ones). Without an input system the focus changes at once.
inline void QueueFocus(World& world, bool focused) {
    InputSystem* input = world.GetSystem<InputSystem>();
    if (!input) {
        Application::SetFocused(focused);
        return;
    }
    InputEvent e;
    e.type = InputEvent::Type::Focus;
    e.button = focused ? 1 : 0;
    input->scripted()->Next().Add(e);
}

}  // namespace engine::loop
