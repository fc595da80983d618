#pragma once
#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputBackend.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

/// This frame's input as the game reads it: edges latched at the frame start.
struct InputState {
    bool pointerDown[kPointerButtons] = {};     // went down this frame
    bool pointerHeld[kPointerButtons] = {};     // held this frame (the frame it went down included)
    bool pointerUp[kPointerButtons] = {};       // went up this frame
    bool pointerPressed[kPointerButtons] = {};  // physically down after this frame's events
    vec2 pointer{0};                            // pixels, y from the bottom edge
    vec2 pointerDelta{0};                       // pixels moved since the previous frame
    std::bitset<kKeyCount> keyDown, keyHeld, keyUp, keyPressed;
    glm::ivec2 screen{1080, 2340};
};

/// Polls the back end at the start of every frame and latches the edges, so a press and a
/// release that both land between two frames are each seen: that frame reports down, held and
/// up together, and the next frame reports none of them.
class InputSystem final : public System {
  public:
    /// Without a back end only the script drives input (headless).
    explicit InputSystem(std::unique_ptr<InputBackend> backend = nullptr);
    ~InputSystem() override;

    void BeginFrame() override;

    /// What the game reads: a primary press taken by an on-screen control is left out.
    const InputState& state() const { return state_; }
    /// Everything, control presses included (what the interface routes its presses from).
    const InputState& rawState() const { return raw_; }
    /// Frames begun so far; the current frame's number is frame() - 1.
    long frame() const { return frame_; }
    /// Events delivered at the start of this frame (what the loop driver records).
    const std::vector<InputEvent>& frameEvents() const { return events_; }

    /// Replaces the back end (the desktop driver installs the window's; replays install theirs).
    void SetBackend(std::unique_ptr<InputBackend> backend);
    InputBackend* backend() const { return backend_.get(); }
    /// The script every frame also takes events from, after the back end's: tests and the
    /// autoplay bot push input through it, on any target, the way a finger would.
    ScriptedInput* scripted() { return &script_; }

    /// Key events made by on-screen controls (a button that stands for a key). They arrive at the
    /// next frame start like any key event but stay out of frameEvents(): the pointer events that
    /// made them are recorded, and a replay makes them again.
    void QueueControlKey(Key k, bool down);
    /// Tells whether a primary press beginning at a pixel lands on a control that keeps it for
    /// itself. Such a press is left out of state() (down, held, up and its motion) until it ends,
    /// so a tap on an on-screen key neither fires nor turns the view. The UI system installs it.
    using ControlPressTest = std::function<bool(vec2)>;
    void SetControlPressTest(ControlPressTest test) { controlPress_ = std::move(test); }

    /// One frame of the rules: clears the edges of s, applies the events in order, then latches
    /// held = pressed or went down this frame. A repeated down (key repeat) is no new edge.
    static void Advance(InputState& s, const std::vector<InputEvent>& events);

  private:
    std::unique_ptr<InputBackend> backend_;
    ScriptedInput script_;
    std::vector<InputEvent> events_;
    std::vector<InputEvent> controlKeys_;  // queued for the next frame start
    ControlPressTest controlPress_;
    bool controlHolds_ = false;  // the primary press in progress belongs to a control
    InputState raw_;
    InputState state_;
    long frame_ = 0;
};

}  // namespace engine
