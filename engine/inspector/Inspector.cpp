/*
 * Runs the inspector around the game's frame: it splits the window's input, lays out the panels
 * and draws them in the render system's overlay pass. BeforeFrame is the hub: it applies a pending
 * toggle, routes input, runs the tasks, builds the ImGui frame and then tells its caller whether
 * the game advances and by what time step. Events left for the game wait in a queue shared with
 * the backend that WrapInput returns. The ImGui context is made on first opening and then kept.
 * Routing tests the panels of the frame built before, since the new one is laid out after input.
 */
#include "engine/inspector/Inspector.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/GlfwInput.h"
#include "engine/inspector/ImGuiGles.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#ifndef SLOWFIRE_INSPECTOR_FONT
#define SLOWFIRE_INSPECTOR_FONT ""
#endif

namespace engine {
namespace {

// GLFW callbacks carry only the window.
std::unordered_map<GLFWwindow*, Inspector*>& Instances() {
    static std::unordered_map<GLFWwindow*, Inspector*> m;
    return m;
}

// The GLFW code of each key the game reads, for ImGui's key array (indexed by GLFW codes).
int GlfwCodeOf(Key k) {
    // Built once, on first use. Codes are tried in ascending order and the first match is kept, so
    // if several GLFW keys map to one Key the lowest code stands for it; -1 marks a Key without
    // any.
    static const std::vector<int> codes = [] {
        std::vector<int> c(kKeyCount, -1);
        for (int g = 0; g <= GLFW_KEY_LAST; ++g) {
            const Key key = GlfwInput::FromGlfwKey(g);
            if (key != Key::None && c[static_cast<size_t>(key)] < 0) c[static_cast<size_t>(key)] = g;
        }
        return c;
    }();
    const int i = static_cast<int>(k);
    return i > 0 && i < kKeyCount ? codes[static_cast<size_t>(i)] : -1;
}

}  // namespace

// What the routing leaves for the game, handed over at the next frame start.
struct Inspector::GameQueue {
    std::vector<InputEvent> events;
};

// The game's end of the queue. Poll appends what Route left and empties the queue, so an event is
// delivered once. Shared ownership keeps the queue valid if the inspector is destroyed before this
// backend.
class Inspector::GameInput final : public InputBackend {
  public:
    explicit GameInput(std::shared_ptr<GameQueue> q) : q_(std::move(q)) {}
    void Poll(long, std::vector<InputEvent>& out) override {
        out.insert(out.end(), q_->events.begin(), q_->events.end());
        q_->events.clear();
    }

  private:
    std::shared_ptr<GameQueue> q_;
};

Inspector::Inspector(World& world, RenderSystem& render)
    : world_(world), render_(render), model_(world), gameQueue_(std::make_shared<GameQueue>()) {
    // Without a window no callbacks are installed and no GL objects are made, but panels can still
    // be laid out.
    window_ = render.window() ? render.window()->glfw() : nullptr;
    if (window_) {
        // Registered before the callbacks are installed, because they find their inspector through
        // this map and ignore windows missing from it.
        Instances()[window_] = this;
        // Installed before the game's window input, which chains to ours and gives them back.
        prevKey_ = glfwSetKeyCallback(window_, &Inspector::OnKey);
        prevChar_ = glfwSetCharCallback(window_, &Inspector::OnChar);
        prevScroll_ = glfwSetScrollCallback(window_, &Inspector::OnScroll);
    }
    render_.SetOverlayPass([this] { Draw(); });
}

Inspector::~Inspector() {
    // The pass captured `this`, so it is taken away before anything it uses is torn down.
    render_.SetOverlayPass({});
    // Has to precede the callback restore: the window input gives our callbacks back as it goes,
    // which would otherwise undo the lines below and leave GLFW calling into a destroyed
    // inspector.
    windowInput_.reset();
    if (window_) {
        glfwSetKeyCallback(window_, prevKey_);
        glfwSetCharCallback(window_, prevChar_);
        glfwSetScrollCallback(window_, prevScroll_);
        Instances().erase(window_);
    }
    world_.SetPhaseTiming(false);
    gles_.reset();  // GL objects go before the context
    if (context_) ImGui::DestroyContext(context_);
}

void Inspector::SetOpen(bool open) {
    if (!open && context_) {
        // What was held when the panels went away is let go, so nothing sticks on reopening.
        ImGuiIO& io = context_->IO;
        std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
        std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
    }
    open_ = open;
    // Frame times are measured only while someone looks at them.
    world_.SetPhaseTiming(open);
    if (open) EnsureContext();
}

void Inspector::SetSpeed(float s) {
    // The lower bound keeps the game moving: at 0.05 a replay still shows one step in every 20
    // frames.
    speed_ = std::clamp(s, 0.05f, 4.0f);
}

void Inspector::Notify(std::string line, bool error) {
    (error ? Log::Error : Log::Info)(line);
    notices_.push_back({std::move(line), error});
    // At most six notices are kept; the oldest goes first.
    if (notices_.size() > 6) notices_.erase(notices_.begin());
    // An error opens a closed inspector so that its line is seen; ordinary notices leave it
    // closed.
    if (error && !open_) SetOpen(true);
}

void Inspector::EnsureContext() {
    if (context_) return;
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    // ImGui's calls act on a global current context, so it is set before GetIO, the style and the
    // font upload.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is the code's; nothing is written in the working folder
    io.LogFilename = nullptr;
    // ImGui looks up its named keys through KeyMap, which holds indices into KeysDown. Both Feed
    // and OnKey index KeysDown by GLFW code, so the map must hold GLFW codes too.
    const int map[][2] = {{ImGuiKey_Tab, GLFW_KEY_TAB},
                          {ImGuiKey_LeftArrow, GLFW_KEY_LEFT},
                          {ImGuiKey_RightArrow, GLFW_KEY_RIGHT},
                          {ImGuiKey_UpArrow, GLFW_KEY_UP},
                          {ImGuiKey_DownArrow, GLFW_KEY_DOWN},
                          {ImGuiKey_PageUp, GLFW_KEY_PAGE_UP},
                          {ImGuiKey_PageDown, GLFW_KEY_PAGE_DOWN},
                          {ImGuiKey_Home, GLFW_KEY_HOME},
                          {ImGuiKey_End, GLFW_KEY_END},
                          {ImGuiKey_Insert, GLFW_KEY_INSERT},
                          {ImGuiKey_Delete, GLFW_KEY_DELETE},
                          {ImGuiKey_Backspace, GLFW_KEY_BACKSPACE},
                          {ImGuiKey_Space, GLFW_KEY_SPACE},
                          {ImGuiKey_Enter, GLFW_KEY_ENTER},
                          {ImGuiKey_Escape, GLFW_KEY_ESCAPE},
                          {ImGuiKey_KeyPadEnter, GLFW_KEY_KP_ENTER},
                          {ImGuiKey_A, GLFW_KEY_A},
                          {ImGuiKey_C, GLFW_KEY_C},
                          {ImGuiKey_V, GLFW_KEY_V},
                          {ImGuiKey_X, GLFW_KEY_X},
                          {ImGuiKey_Y, GLFW_KEY_Y},
                          {ImGuiKey_Z, GLFW_KEY_Z}};
    for (auto& [imgui, glfw] : map)
        io.KeyMap[imgui] = glfw;
    ImFontConfig font;
    font.OversampleH = 2;
    // If loading returns null the built-in font is used, and the check below covers the case where
    // no file was tried. Fonts have to be added before the atlas is built further down.
    if (*SLOWFIRE_INSPECTOR_FONT && !io.Fonts->AddFontFromFileTTF(SLOWFIRE_INSPECTOR_FONT, 15.0f, &font))
        io.Fonts->AddFontDefault();
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 4;
    style.FrameRounding = 3;
    style.GrabRounding = 3;
    style.WindowPadding = {8, 6};
    style.FramePadding = {5, 2};
    style.ItemSpacing = {6, 3};
    style.IndentSpacing = 12;
    style.ScrollbarSize = 11;
    style.Colors[ImGuiCol_WindowBg].w = 0.86f;
    if (window_) {
        // A failure is not fatal: gles_ stays null, Draw returns early and the reason remains in
        // glError_.
        gles_ = ImGuiGles::Create(glError_);
        if (!gles_) Log::Error("inspector: " + glError_);
    } else {
        // No GL (tests): the atlas is still built, so frames can be laid out.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // NewFrame requires a built atlas, and no renderer exists here to trigger the build. The
        // pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
}

// ---- input

std::unique_ptr<InputBackend> Inspector::WrapInput(std::unique_ptr<InputBackend> window, bool replaying) {
    // The inspector becomes the only reader of the real window input; the caller gets the queue's
    // backend in its place.
    windowInput_ = std::move(window);
    replaying_ = replaying;
    return std::make_unique<GameInput>(gameQueue_);
}

void Inspector::EndLoop() {
    // From here Route returns at once and queues nothing more.
    windowInput_.reset();
}

bool Inspector::Covers(vec2 pixel) const {
    // Until a frame has been built while open there are no panel rectangles to test.
    if (!open_ || !context_ || !built_) return false;
    ImGuiContext& g = *context_;
    const float fbH = g.IO.DisplaySize.y;
    // Pixels count y from the bottom, ImGui from the top: at height 600, y 580 becomes 20.
    // Tooltips are left out below so that one shown by the pointer does not turn the game view
    // into a panel.
    const ImVec2 p{pixel.x, fbH - pixel.y};
    for (ImGuiWindow* w : g.Windows)
        if (w->Active && !w->Hidden && !(w->Flags & (ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_NoInputs)) &&
            w->Rect().Contains(p))
            return true;
    return false;
}

bool Inspector::KeyboardIsOurs() const {
    if (!open_ || !context_ || !window_) return false;
    // Callbacks arrive between routed events, so the cursor is asked for directly. GLFW reports it
    // in window units, which can differ from framebuffer pixels on high-density screens, hence
    // both sizes.
    double x = 0, y = 0;
    glfwGetCursorPos(window_, &x, &y);
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    return context_->IO.WantTextInput && Covers(GlfwInput::WindowToPixels(x, y, {ww, wh}, {fw, fh}));
}

void Inspector::Route() {
    if (!windowInput_) return;
    std::vector<InputEvent> events;
    windowInput_->Poll(0, events);
    InputRouter::Panels panels;
    panels.cover = [this](vec2 p) { return Covers(p); };
    panels.wantsKeys = context_ && context_->IO.WantTextInput;
    for (const InputEvent& e : events) {
        bool pick = false;
        const bool ours = router_.Route(e, open_, panels, pick) == InputRouter::To::Inspector;
        // Fed whoever owns the event, since ImGui needs the pointer's position for hover even over
        // the game view.
        Feed(e, ours);
        if (pick) Pick(e.pos);
        // A replay's game reads the recording; the window's input is only the inspector's then.
        if (!ours && !replaying_) gameQueue_->events.push_back(e);
    }
}

void Inspector::Feed(const InputEvent& e, bool ours) {
    if (!context_) return;
    ImGuiIO& io = context_->IO;
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerMove:
        case T::PointerDown:
        case T::PointerUp:
            // Where the pointer is, ImGui always knows (hover); presses only when they are its own.
            io.MousePos = {e.pos.x, io.DisplaySize.y - e.pos.y};
            // A release routed to the game changes nothing here, as its press was never shown to
            // ImGui. Only three buttons are passed on.
            if (ours && e.type != T::PointerMove && e.button >= 0 && e.button < 3)
                io.MouseDown[e.button] = e.type == T::PointerDown;
            break;
        case T::KeyDown:
        case T::KeyUp:
            if (const int code = GlfwCodeOf(e.key); code >= 0 && code < 512)
                io.KeysDown[code] = ours && e.type == T::KeyDown;
            break;
        default:
            break;
    }
}

void Inspector::Pick(vec2 pixel) {
    Camera* cam = Camera::main();
    // Without a main camera the live one with the lowest depth is used: of depths 2, 0 and 1 it is
    // 0. On a tie the first found stays.
    if (!cam)
        for (Camera* c : world_.Live<Camera>())
            if (!cam || c->depth < cam->depth) cam = c;
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay(vec3(pixel, 0));
    RaycastHit hit;
    // A ray that hits nothing leaves the current selection alone.
    if (!Physics::Pick(ray.origin, ray.direction, hit) || !hit.collider) return;
    selected_ = &hit.collider->object();
    selectedAsset_.clear();
    revealSelection_ = true;
}

void Inspector::OnKey(GLFWwindow* w, int key, int scancode, int action, int mods) {
    auto it = Instances().find(w);
    if (it == Instances().end()) return;
    Inspector& self = *it->second;
    // The callback that was there before ours is called first and sees every key, including those
    // the inspector then uses.
    if (self.prevKey_) self.prevKey_(w, key, scancode, action, mods);
    // Keys the game reads come through the window input and the router; the rest are ours alone.
    if (key == GLFW_KEY_UNKNOWN || GlfwInput::FromGlfwKey(key) != Key::None) return;
    if (key == GLFW_KEY_F1) {
        // Only a flag is set; BeforeFrame does the opening, so panels and context do not change in
        // the middle of event handling.
        if (action == GLFW_PRESS) self.toggle_ = true;
        return;
    }
    // Repeats are skipped because ImGui derives its own from how long a key stays down.
    if (self.context_ && key >= 0 && key < 512 && action != GLFW_REPEAT)
        self.context_->IO.KeysDown[key] = action == GLFW_PRESS;
}

void Inspector::OnChar(GLFWwindow* w, unsigned int c) {
    auto it = Instances().find(w);
    if (it == Instances().end()) return;
    Inspector& self = *it->second;
    if (self.prevChar_) self.prevChar_(w, c);
    // The same rule as the key that typed it: a text field over which the pointer stands.
    if (self.KeyboardIsOurs()) self.context_->IO.AddInputCharacter(c);
}

void Inspector::OnScroll(GLFWwindow* w, double x, double y) {
    auto it = Instances().find(w);
    if (it == Instances().end()) return;
    Inspector& self = *it->second;
    if (self.prevScroll_) self.prevScroll_(w, x, y);
    if (!self.context_ || !self.open_) return;
    double cx = 0, cy = 0;
    glfwGetCursorPos(w, &cx, &cy);
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    if (!self.Covers(GlfwInput::WindowToPixels(cx, cy, {ww, wh}, {fw, fh}))) return;
    // Added up, since several scroll events can arrive between two frames; ImGui clears the sums
    // when a frame ends.
    self.context_->IO.MouseWheelH += static_cast<float>(x);
    self.context_->IO.MouseWheel += static_cast<float>(y);
}

// ---- the frame

bool Inspector::BeforeFrame(float& dt, bool replaying) {
    // The clock covers routing, tasks and layout, but not Draw, which runs later in the overlay
    // pass.
    const auto start = std::chrono::steady_clock::now();
    if (toggle_) {
        toggle_ = false;
        SetOpen(!open_);
    }
    // A selection the designer makes (a pick here, a click in the panels below) drops a pending one.
    const Object* before = selected_.get();
    Route();
    if (selected_.get() != before) selectName_.clear();
    // Tasks run before the layout, so the panels show their results in the same frame.
    for (auto& task : tasks_)
        task();
    // A name that matches no live object stays pending and is tried again next frame. With
    // duplicates the first in the world's list wins.
    if (!selectName_.empty())
        for (Object* o : world_.objects())
            if (o->IsAlive() && o->name() == selectName_) {
                selected_ = o;
                selectedAsset_.clear();
                revealSelection_ = true;
                selectName_.clear();
                break;
            }
    before = selected_.get();
    BuildFrame();
    if (selected_.get() != before) selectName_.clear();
    ownSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (paused_) {
        // While paused the game is held until a step is asked for. The request is used up by one
        // frame, which takes the chosen speed except in a replay, whose dt is left as it came.
        if (!stepOnce_) return false;
        stepOnce_ = false;
        if (!replaying) dt *= speed_;
        return true;
    }
    if (replaying) {
        // A replay keeps its recorded steps: a lower speed only shows them more slowly.
        if (speed_ >= 1) return true;
        // The speed accumulates until it makes a whole step: at 0.25 every fourth call advances.
        // Subtracting 1 rather than clearing keeps the remainder, so 0.75 advances three calls in
        // four.
        pace_ += speed_;
        if (pace_ < 1) return false;
        pace_ -= 1;
        return true;
    }
    dt *= speed_;
    return true;
}

void Inspector::Held() {
    render_.Redraw();
}

void Inspector::BuildFrame() {
    // Cleared first, so a closed inspector leaves no old frame for Covers to test or Draw to show.
    built_ = false;
    if (!open_ || !context_) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = context_->IO;
    // Without a window (tests) the panels lay out over the game's screen.
    int fw = Screen::width(), fh = Screen::height();
    if (window_) glfwGetFramebufferSize(window_, &fw, &fh);
    // A minimised window reports a size of zero; the floor of 1 keeps the display valid.
    io.DisplaySize = {static_cast<float>(std::max(fw, 1)), static_cast<float>(std::max(fh, 1))};
    // The display size is already in framebuffer pixels, the unit of the routed pointer events, so
    // no further scale applies.
    io.DisplayFramebufferScale = {1, 1};
    const auto now = std::chrono::steady_clock::now();
    // The first frame has no predecessor to measure from and assumes 1/60 second.
    const float since = lastFrame_.time_since_epoch().count() == 0
                            ? 1.0f / 60.0f
                            : std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    // ImGui needs a positive step, and the upper bound keeps a long spell closed from arriving as
    // one huge frame.
    io.DeltaTime = std::clamp(since, 1e-4f, 0.25f);
    if (window_) {
        // ImGui keeps its modifier flags apart from KeysDown, so they are read from GLFW and are
        // right whoever owns the key.
        auto held = [this](int a, int b) {
            return glfwGetKey(window_, a) == GLFW_PRESS || glfwGetKey(window_, b) == GLFW_PRESS;
        };
        io.KeyCtrl = held(GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL);
        io.KeyShift = held(GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT);
        io.KeyAlt = held(GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT);
    }
    ImGui::NewFrame();
    SelectionMarker();
    SceneWindow();
    DetailsWindow();
    StateWindow();
    // Completes the draw data that Draw later reads; it stays valid until the next NewFrame.
    ImGui::Render();
    built_ = true;
}

void Inspector::Draw() {
    if (!open_ || !built_ || !gles_ || !context_) return;
    ImGui::SetCurrentContext(context_);
    if (ImDrawData* d = ImGui::GetDrawData())
        gles_->Draw(*d, static_cast<int>(context_->IO.DisplaySize.x),
                    static_cast<int>(context_->IO.DisplaySize.y));
}

}  // namespace engine
