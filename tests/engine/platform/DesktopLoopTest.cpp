#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/GlfwInput.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainLoop.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/GlesWindow.h"

extern char** environ;

namespace engine {
namespace {

// A private X server for the suite, unless one is already there. Skips (with the reason) where
// none can start.
class Display : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        glfwSetErrorCallback([](int, const char* text) { glfwError_ = text; });
        if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) {
            glfwOk_ = glfwInit() == GLFW_TRUE;
            return;
        }
        // Servers started side by side (parallel test processes) can trip over each other's
        // display numbers: try a few times.
        for (int attempt = 0; attempt < 5 && !glfwOk_; ++attempt) {
            StopXvfb();
            std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
            StartXvfb();
            glfwOk_ = xvfb_ > 0 && glfwInit() == GLFW_TRUE;
        }
    }
    static void TearDownTestSuite() {
        if (glfwOk_) glfwTerminate();
        StopXvfb();
    }
    static void StopXvfb() {
        if (xvfb_ <= 0) return;
        ::kill(xvfb_, SIGTERM);
        ::waitpid(xvfb_, nullptr, 0);
        xvfb_ = 0;
    }
    void SetUp() override {
        // A test's own Window ends GLFW when it closes; start it again for the next test.
        if (glfwOk_) glfwOk_ = glfwInit() == GLFW_TRUE;
        if (!glfwOk_)
            GTEST_SKIP() << "no display server could start (install xvfb to run the desktop loop tests): "
                         << glfwError_
                         << " (DISPLAY=" << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") << ")";
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
        window_ = glfwCreateWindow(64, 128, "loop", nullptr, nullptr);
        if (!window_) GTEST_SKIP() << "the display server gives no window";
        InitEngine(world_, EngineOptions{});
        world_.CreateScene("loop");
    }
    void TearDown() override {
        if (window_) glfwDestroyWindow(window_);
    }

    static void StartXvfb() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd,  "-nolisten",
                                         "tcp",  "-screen",    "0", "640x480x24"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, "Xvfb", &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        ::close(fds[1]);
        if (rc == 0) {
            xvfb_ = pid;
            // Xvfb writes its display number once it accepts clients.
            pollfd p{fds[0], POLLIN, 0};
            char buf[16] = {};
            if (::poll(&p, 1, 10000) == 1 && ::read(fds[0], buf, sizeof buf - 1) > 0)
                ::setenv("DISPLAY", (":" + std::to_string(std::atoi(buf))).c_str(), 1);
        }
        ::close(fds[0]);
    }

    static inline bool glfwOk_ = false;
    static inline std::string glfwError_;
    static inline pid_t xvfb_ = 0;
    GLFWwindow* window_ = nullptr;
    World world_;
};

class LoopProbe : public Component {
  public:
    std::vector<float> dts;
    std::vector<bool> onWindowInput;
    std::function<void(long)> atUpdate;
    void OnUpdate() override {
        dts.push_back(Time::unscaledDelta());
        onWindowInput.push_back(
            dynamic_cast<GlfwInput*>(World::current().GetSystem<InputSystem>()->backend()));
        if (atUpdate) atUpdate(long(dts.size()));
    }
};

TEST_F(Display, RunsItsFramesWithWindowInputAndScreenshotsTheLastOne) {
    auto& probe = Object::Create("probe").AddComponent<LoopProbe>();
    // A stall: the next frame's step is clamped rather than jumping the game ahead.
    std::vector<bool> down;
    probe.atUpdate = [&down](long n) {
        if (n == 1) World::current().GetSystem<InputSystem>()->scripted()->Next().PointerDown(5, 5);
        if (n == 2) std::this_thread::sleep_for(std::chrono::milliseconds(250));
        down.push_back(Input::GetMouseButtonDown(0));
    };
    int presents = 0;
    std::vector<std::string> shots;
    DesktopHooks hooks{window_, [&presents] { ++presents; },
                       [&](const std::string& p) {
                           shots.push_back(p + "@" + std::to_string(presents));
                           return std::string();
                       }};
    LoopOptions o;
    o.frames = 4;
    o.screenshotPath = "shot.png";
    LoopResult r = RunDesktop(world_, hooks, o);
    EXPECT_EQ(r.exitCode, 0) << r.error;
    EXPECT_EQ(r.framesRun, 4);
    EXPECT_EQ(presents, 4);
    EXPECT_EQ(shots, std::vector<std::string>{"shot.png@3"});  // read back before the last present
    ASSERT_EQ(probe.dts.size(), 4u);
    EXPECT_FLOAT_EQ(probe.dts[0], 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(probe.dts[2], o.maxDt);
    EXPECT_EQ(probe.onWindowInput, std::vector<bool>(4, true));
    // The script (the autoplay bot's way in) still drives input beside the window.
    EXPECT_EQ(down, (std::vector<bool>{false, true, false, false}));
    // The window's back end goes with the run: the window may close after it.
    EXPECT_EQ(world_.GetSystem<InputSystem>()->backend(), nullptr);
}

TEST_F(Display, AReviewRunStepsAtTheFixedStepWhateverThePicturesCostAndNamesThemByFrame) {
    auto& probe = Object::Create("probe").AddComponent<LoopProbe>();
    // A picture that takes a quarter of a second must not reach the game as a long frame.
    std::vector<std::string> shots;
    DesktopHooks hooks{window_, nullptr, [&shots](const std::string& p) {
                           shots.push_back(p);
                           std::this_thread::sleep_for(std::chrono::milliseconds(250));
                           return std::string();
                       }};
    LoopOptions o;
    o.frames = 7;
    o.screenshotsDir = "shots";
    o.screenshotEvery = 3;
    LoopResult r = RunDesktop(world_, hooks, o);
    EXPECT_EQ(r.exitCode, 0) << r.error;
    EXPECT_EQ(shots, (std::vector<std::string>{"shots/000003.png", "shots/000006.png"}));
    EXPECT_EQ(probe.dts, std::vector<float>(7, o.fixedDt));

    // A failing picture ends the run with its error.
    hooks.writeScreenshot = [](const std::string& p) { return p + ": disk full"; };
    r = RunDesktop(world_, hooks, o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.error, "shots/000003.png: disk full");
    EXPECT_EQ(r.framesRun, 3);
}

TEST_F(Display, ClosingTheWindowOrQuittingEndsTheRun) {
    auto& probe = Object::Create("probe").AddComponent<LoopProbe>();
    GLFWwindow* w = window_;
    probe.atUpdate = [w](long n) {
        if (n == 2) glfwSetWindowShouldClose(w, GLFW_TRUE);
    };
    LoopOptions o;
    o.targetFps = 0;
    LoopResult r = RunDesktop(world_, {window_, nullptr, nullptr}, o);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.framesRun, 2);

    glfwSetWindowShouldClose(w, GLFW_FALSE);
    probe.atUpdate = [](long n) {
        if (n == 5) Application::Quit();
    };
    r = RunDesktop(world_, {window_, nullptr, nullptr}, o);
    EXPECT_EQ(r.framesRun, 3);  // updates 3, 4 and 5 in this run
}

TEST_F(Display, ContentFoundBrokenInPlayShowsTheErrorScreenAndTheRunFails) {
    InitEngine(world_, EngineOptions{});  // the screen is drawn by the UI
    auto& probe = Object::Create("probe").AddComponent<LoopProbe>();
    GLFWwindow* w = window_;
    probe.atUpdate = [w](long n) {
        if (n == 2) World::current().ReportContentFault("scenes/level1.json: /objects/3: broken");
        if (n == 4) glfwSetWindowShouldClose(w, GLFW_TRUE);
    };
    LoopOptions o;
    o.targetFps = 0;
    LoopResult r = RunDesktop(world_, {window_, nullptr, nullptr}, o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.error, "scenes/level1.json: /objects/3: broken");
    Object* screen = nullptr;
    for (Object* o : world_.objects())
        if (o->IsAlive() && o->name() == "Error Screen") screen = o;
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> texts;
    for (Text* t : screen->GetComponentsInChildren<Text>())
        texts.push_back(t->text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "scenes/level1.json: /objects/3: broken"), texts.end());
}

TEST_F(Display, FocusChangesReachApplicationListeners) {
    GLFWwindow* other = glfwCreateWindow(32, 32, "other", nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    std::vector<bool> heard;
    Application::AddFocusListener([&heard](bool f) { heard.push_back(f); });
    auto& probe = Object::Create("probe").AddComponent<LoopProbe>();
    GLFWwindow* w = window_;
    probe.atUpdate = [&](long n) {
        if (n == 2) glfwFocusWindow(w);
        if (n == 40) glfwFocusWindow(other);
    };
    LoopOptions o;
    o.frames = 90;  // events come back from the server a few frames later
    RunDesktop(world_, {window_, nullptr, nullptr}, o);
    glfwDestroyWindow(other);
    // Without a window manager the first focus may or may not count as a change; losing it does.
    ASSERT_FALSE(heard.empty()) << "no focus events arrived";
    EXPECT_FALSE(heard.back());
    EXPECT_FALSE(Application::isFocused());
}

TEST_F(Display, TheWindowedRendererPresentsAndWritesTheScreenshot) {
    DriverAllocations driverAllocations;  // the GL driver's lifelong allocations are not ours
    glfwDestroyWindow(window_);           // one window per process: the renderer opens its own
    window_ = nullptr;
    std::string whyNot;
    RenderSystem* render = testing::AddWindowedRenderer(world_, 90, 160, whyNot);
    if (!render) GTEST_SKIP() << whyNot;
    const std::string png = ::testing::TempDir() + "/loop-" + std::to_string(getpid()) + ".png";
    LoopOptions o;
    o.frames = 3;
    o.screenshotPath = png;
    LoopResult r = RunDesktop(world_, *render, o);
    EXPECT_EQ(r.exitCode, 0) << r.error;
    EXPECT_EQ(r.framesRun, 3);
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    std::filesystem::remove(png);
}

}  // namespace
}  // namespace engine
