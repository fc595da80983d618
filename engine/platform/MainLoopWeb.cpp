#include "engine/platform/MainLoop.h"
#ifdef __EMSCRIPTEN__

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/input/Html5Input.h"
#include "engine/platform/LoopIo.h"
#include "engine/platform/SaveNotice.h"
#include "engine/platform/WebPage.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

struct WebLoop {
    World* world = nullptr;
    RenderSystem* render = nullptr;
    LoopOptions options;
    loop::RunIo io;
    long frames = -1;
    double last = 0;
    SaveNotice notice;  // the player sees when progress is not being saved
};

void Frame(void* arg) {
    WebLoop& l = *static_cast<WebLoop*>(arg);
    const double now = emscripten_get_now();
    const float real = l.io.index == 0 ? 1.0f / 60.0f : float((now - l.last) / 1000.0);
    l.last = now;
    const float dt = l.io.Dt(std::clamp(real, 0.0f, l.options.maxDt));
    l.io.Step(*l.world, dt);
    l.notice.Update(*l.world, dt);
    // Broken content found in play: the page's error screen says what, instead of a soft lock.
    if (!l.world->contentFault().empty()) {
        WebPage::ShowError(l.world->contentFault());
        emscripten_cancel_main_loop();
        return;
    }
    if (l.io.index == 1) WebPage::FirstFrame();
    const bool lastFrame = l.frames >= 0 && l.io.index >= l.frames;
    if (lastFrame && !l.options.screenshotPath.empty()) l.render->WriteScreenshot(l.options.screenshotPath);
    if (!Application::runError().empty()) WebPage::ShowError(Application::runError());
    if (lastFrame || Application::quitRequested()) emscripten_cancel_main_loop();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
    WebLoop& l = *static_cast<WebLoop*>(arg);
    if (!l.io.replaying) loop::QueueFocus(*l.world, !e->hidden);
    // A hidden page gets no animation frames: one step now lets the game pause (and save) at
    // once. Shown again, the next animation frame brings the focus back.
    if (e->hidden) Frame(arg);
    return EM_FALSE;
}

}  // namespace

LoopResult RunWeb(World& world, RenderSystem& render, const LoopOptions& options) {
    if (!render.window())
        return loop::Fail(render.error().empty() ? "no canvas: the web loop needs the WebGL renderer"
                                                 : render.error());
    auto* l = new WebLoop;  // lives as long as the page
    l->world = &world;
    l->render = &render;
    l->options = options;
    if (std::string e = l->io.Open(world, options); !e.empty()) {
        delete l;
        return loop::Fail(e);
    }
    if (!l->io.replaying && l->io.input) l->io.input->SetBackend(std::make_unique<Html5Input>());
    l->frames = l->io.Frames(options, -1);
    emscripten_set_visibilitychange_callback(l, EM_FALSE, OnVisibility);
    // Returns to the caller: the browser calls Frame on each animation frame from now on.
    emscripten_set_main_loop_arg(Frame, l, 0, EM_FALSE);
    return {0, 0, {}};
}

}  // namespace engine
#endif  // __EMSCRIPTEN__
