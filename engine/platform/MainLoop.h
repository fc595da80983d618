#pragma once
#include <functional>
#include <memory>
#include <string>

struct GLFWwindow;

namespace engine {

class World;
class RenderSystem;
class InputBackend;

/// A tool over the window's loop (the designer inspector): it sees the window's input first, sets
/// each frame's step and may hold the world. Desktop only; nothing else in a run changes with one.
class LoopControl {
  public:
    virtual ~LoopControl() = default;
    /// Takes the window's input back end and returns the one the game reads through: input the tool
    /// keeps for itself never reaches the game, nor a recording. While replaying the game reads the
    /// recording: the tool keeps the window's input to itself and its answer is not used. Called
    /// once, before the first frame.
    virtual std::unique_ptr<InputBackend> WrapInput(std::unique_ptr<InputBackend> window, bool replaying) = 0;
    /// Before each frame, after the window's events, with the step the world would take: may scale
    /// dt, or return false to hold the world (no frame runs; Held is called instead). While
    /// replaying dt must stay the recorded step, so a replay plays what was recorded.
    virtual bool BeforeFrame(float& dt, bool replaying) = 0;
    /// In place of a frame while the world is held: draws the held frame (the tool over it).
    virtual void Held() = 0;
    /// The loop is over and the window is about to close: let go of the window's input.
    virtual void EndLoop() = 0;
};

/// How a run is driven, from the command line.
struct LoopOptions {
    /// Frames to run; -1: until Application::Quit (or the window closes), or to the end of the
    /// replay when replaying, or 30 frames when only a screenshot is asked for.
    long frames = -1;
    /// Headless frame time.
    float fixedDt = 1.0f / 60.0f;
    /// Desktop: real frame time is clamped to this, so a stall slows the game instead of jumping.
    float maxDt = 0.1f;
    /// Desktop frame pacing (0: no pacing beyond the swap).
    int targetFps = 60;
    /// Written after `frames` frames (or at the end of a run); needs writeScreenshot.
    std::string screenshotPath;
    /// --record FILE: every frame's input and time step as JSON lines.
    std::string recordPath;
    /// --replay FILE: input and time steps from a recording instead of the live back end.
    std::string replayPath;
    /// The desktop loop's tool, if any (not owned; outlives the run).
    LoopControl* control = nullptr;
    /// --screenshots DIR (desktop): after every `screenshotEvery`-th frame, DIR/NNNNNN.png by the
    /// number of frames run. Such a run steps at fixedDt (a replay at its recorded steps) and is
    /// not paced and, as a replay, ignores the live window's focus, so however long a picture takes
    /// to write and whatever else the desktop does, the run is the one it would have been.
    std::string screenshotsDir;
    int screenshotEvery = 30;
};

/// The picture of frame `frame` in a --screenshots folder: DIR/000120.png.
std::string ReviewShotPath(const std::string& dir, long frame);

/// What the desktop driver needs from the window and the renderer.
struct DesktopHooks {
    GLFWwindow* window = nullptr;
    /// Presents the frame the Render phase drew (swap buffers).
    std::function<void()> present;
    /// Writes the last drawn frame as a PNG; returns an error text, empty on success.
    std::function<std::string(const std::string& path)> writeScreenshot;
};

/// Result of a run: exit code 0 on success, else 1 with a one-line error.
struct LoopResult {
    int exitCode = 0;
    long framesRun = 0;
    std::string error;
};

/// Runs frames of a fixed time step (or the recorded ones when replaying); input comes from the
/// world's script, plus the recording when replaying. writeScreenshot may be empty (no renderer).
/// A content fault the world reports ends the run after that frame with the fault as its error.
LoopResult RunHeadless(World& world, const LoopOptions& options,
                       const std::function<std::string(const std::string&)>& writeScreenshot = {});

/// Runs the window's loop: poll events, step the world with the real (clamped) time step,
/// present, pace to targetFps; focus and iconify changes go to Application listeners; closing
/// the window or Application::Quit ends it. Installs the GLFW input back end on the world's input
/// system (unless replaying). A content fault the world reports brings up the error screen
/// (ShowErrorScreen) and the run, once the window closes, fails with the fault.
LoopResult RunDesktop(World& world, const DesktopHooks& hooks, const LoopOptions& options);

/// RunDesktop on the render system's window: it presents after any screenshot. Fails with the
/// render system's error when it has no window (the window or the GL context would not open).
LoopResult RunDesktop(World& world, RenderSystem& render, const LoopOptions& options);

/// The web page's loop (web build): one step per animation frame with the real (clamped) time
/// step, input from the page (Html5Input, unless replaying). A hidden page loses the focus as a
/// window does, with one step at once (browsers give hidden pages no animation frames), so the
/// game pauses before it is gone; shown again it regains the focus. Returns at once with the
/// loop started: world and render must live as long as the page.
LoopResult RunWeb(World& world, RenderSystem& render, const LoopOptions& options);

/// RunHeadless with the render system's screenshot writer (which fails without a window).
LoopResult RunHeadless(World& world, RenderSystem& render, const LoopOptions& options);

}  // namespace engine
