#include "engine/platform/MainLoop.h"

#include "engine/core/Screen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#ifndef __EMSCRIPTEN__
#include <GLFW/glfw3.h>

#include "engine/input/GlfwInput.h"
#endif

#include "engine/core/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/ErrorScreen.h"
#include "engine/platform/LoopIo.h"
#include "engine/platform/SaveNotice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace engine {

using loop::Fail;
using loop::RunIo;

std::string ReviewShotPath(const std::string& dir, long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "%06ld.png", frame);
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

LoopResult RunHeadless(World& world, const LoopOptions& options,
                       const std::function<std::string(const std::string&)>& writeScreenshot) {
    if (!options.screenshotsDir.empty())
        return Fail("--screenshots needs the window: run without --headless (under Xvfb on a server)");
    if (!options.screenshotPath.empty() && !writeScreenshot)
        return Fail("--screenshot needs the renderer: run without --headless (under Xvfb on a server)");
    RunIo io;
    if (std::string e = io.Open(world, options); !e.empty()) return Fail(e);
    const long frames = io.Frames(options, -1);
    while ((frames < 0 || io.index < frames) && !Application::quitRequested()) {
        io.Step(world, io.Dt(options.fixedDt));
        // Nobody is there to see an error screen: the run ends with the fault.
        if (!world.contentFault().empty()) return Fail(world.contentFault(), io.index);
    }
    if (!Application::runError().empty()) return Fail(Application::runError(), io.index);
    if (!options.screenshotPath.empty())
        if (std::string e = writeScreenshot(options.screenshotPath); !e.empty()) return Fail(e, io.index);
    return {0, io.index, {}};
}

// The writer passed on is never empty, so a renderer that cannot write shows up only as an error
// after the frames have run.
LoopResult RunHeadless(World& world, RenderSystem& render, const LoopOptions& options) {
    return RunHeadless(world, options,
                       [&render](const std::string& path) { return render.WriteScreenshot(path); });
}

// The desktop driver: a GLFW window.
#ifndef __EMSCRIPTEN__

namespace {

World* g_focusWorld = nullptr;
bool g_ignoreLiveFocus = false;
GLFWwindowfocusfun g_prevFocus = nullptr;
GLFWwindowiconifyfun g_prevIconify = nullptr;

// A replay plays the recorded focus changes and ignores the live window's; so does a review run,
// whose pictures must not depend on which window the desktop happened to focus.
void QueueFocus(bool focused) {
    if (g_focusWorld && !g_ignoreLiveFocus) loop::QueueFocus(*g_focusWorld, focused);
}

void OnFocus(GLFWwindow* w, int focused) {
    // The callback that was installed before the loop still gets the event, and gets it first.
    if (g_prevFocus) g_prevFocus(w, focused);
    QueueFocus(focused == GLFW_TRUE);
}

void OnIconify(GLFWwindow* w, int iconified) {
    if (g_prevIconify) g_prevIconify(w, iconified);
    // A minimised window is hidden; restored, it is shown again only if it also has the focus.
    QueueFocus(!iconified && glfwGetWindowAttrib(w, GLFW_FOCUSED) == GLFW_TRUE);
}

}  // namespace

LoopResult RunDesktop(World& world, const DesktopHooks& hooks, const LoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    if (!hooks.window) return Fail("the desktop loop needs a window");
    RunIo io;
    if (std::string e = io.Open(world, options); !e.empty()) return Fail(e);
    LoopControl* control = options.control;
    if (io.input && (control || !io.replaying)) {
        std::unique_ptr<InputBackend> window = std::make_unique<GlfwInput>(hooks.window);
        if (control) window = control->WrapInput(std::move(window), io.replaying);
        if (!io.replaying) io.input->SetBackend(std::move(window));
    }
    g_focusWorld = &world;
    g_ignoreLiveFocus = io.replaying || !options.screenshotsDir.empty();
    g_prevFocus = glfwSetWindowFocusCallback(hooks.window, OnFocus);
    g_prevIconify = glfwSetWindowIconifyCallback(hooks.window, OnIconify);

    const long frames = io.Frames(options, -1);
    const bool review = !options.screenshotsDir.empty();
    const int every = std::max(options.screenshotEvery, 1);
    const auto period = options.targetFps > 0 && !review
                            ? std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(1.0 / options.targetFps))
                            : Clock::duration::zero();
    const float firstDt = options.targetFps > 0 ? 1.0f / float(options.targetFps) : options.fixedDt;
    Clock::time_point last = Clock::now(), next = last + period;
    std::string error;
    bool errorShown = false;
    SaveNotice notice;  // the player sees when progress is not being saved
    while (frames < 0 || io.index < frames) {
        glfwPollEvents();
        if (glfwWindowShouldClose(hooks.window) || Application::quitRequested()) break;
        Clock::time_point now = Clock::now();
        float real = io.index == 0 ? firstDt : std::chrono::duration<float>(now - last).count();
        last = now;
        float dt = io.Dt(review ? options.fixedDt : std::clamp(real, 0.0f, options.maxDt));
        const bool held = !loop::Frame(io, world, control, dt);
        if (!held)
            notice.Update(world, dt);  // the frame's own step, so a review run's pictures stay the same
        // Broken content: the player sees why the game cannot go on (drawn from the next frame).
        if (!errorShown && !world.contentFault().empty()) {
            ShowErrorScreen(world, world.contentFault());
            errorShown = true;
        }
        // Read back before presenting: the back buffer holds this frame until the swap.
        bool lastFrame = !held && frames >= 0 && io.index == frames;
        if (lastFrame && !options.screenshotPath.empty()) {
            error = hooks.writeScreenshot ? hooks.writeScreenshot(options.screenshotPath)
                                          : "--screenshot: this renderer cannot write screenshots";
            if (!error.empty()) break;
        }
        if (review && !held && io.index % every == 0) {
            error = hooks.writeScreenshot
                        ? hooks.writeScreenshot(ReviewShotPath(options.screenshotsDir, io.index))
                        : "--screenshots: this renderer cannot write screenshots";
            if (!error.empty()) break;
        }
        if (hooks.present) hooks.present();
        if (period > Clock::duration::zero()) {
            now = Clock::now();
            if (now < next)
                std::this_thread::sleep_until(next);
            else if (now - next > period)
                next = now;  // fell behind (a stall): do not rush to catch up
            next += period;
        }
    }

    glfwSetWindowFocusCallback(hooks.window, g_prevFocus);
    glfwSetWindowIconifyCallback(hooks.window, g_prevIconify);
    g_focusWorld = nullptr;
    // The window back end must not outlive the window the caller is about to close.
    if (io.input && !io.replaying) io.input->SetBackend(nullptr);
    if (control) control->EndLoop();
    if (!error.empty()) return Fail(error, io.index);
    if (errorShown) return Fail(world.contentFault(), io.index);
    if (!Application::runError().empty()) return Fail(Application::runError(), io.index);
    return {0, io.index, {}};
}

LoopResult RunDesktop(World& world, RenderSystem& render, const LoopOptions& options) {
    if (!render.window())
        return Fail(render.error().empty() ? "no window: the desktop loop needs the windowed renderer"
                                           : render.error());
    DesktopHooks hooks;
    hooks.window = render.window()->glfw();
    // Capturing render by reference works because RunDesktop returns only after the loop has
    // ended.
    hooks.present = [&render] { render.Present(); };
    hooks.writeScreenshot = [&render](const std::string& path) { return render.WriteScreenshot(path); };
    return RunDesktop(world, hooks, options);
}
#endif  // __EMSCRIPTEN__

}  // namespace engine
