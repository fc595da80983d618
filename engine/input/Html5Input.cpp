#include "engine/input/Html5Input.h"
#ifdef __EMSCRIPTEN__

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace engine {

namespace {

// A CSS selector for Emscripten's calls. The script below looks up the same element by its id, so
// the two must change together.
constexpr const char* kCanvas = "#canvas";

// clang-format off
// The canvas's box in CSS pixels of the viewport: left, top, width, height.
EM_JS(void, slowfire_canvas_box, (double* out), {
    var c = document.getElementById("canvas");
    var r = c ? c.getBoundingClientRect() : {left : 0, top : 0, width : 0, height : 0};
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});
// The screen the game sees, in pixels: the page's (its canvas's CSS size times the capped device
// pixel ratio), which stays when the page shrinks the drawing buffer; else the drawing buffer's.
EM_JS(void, slowfire_screen_size, (int* out), {
    var page = Module["slowfire"];
    var c = document.getElementById("canvas");
    var s = page && page.screen ? page.screen() : [ c ? c.width : 0, c ? c.height : 0 ];
    HEAP32[(out >> 2) + 0] = s[0];
    HEAP32[(out >> 2) + 1] = s[1];
});
// clang-format on

glm::ivec2 ScreenPixels() {
    glm::ivec2 px{0, 0};
    slowfire_screen_size(&px.x);
    return px;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    // The user pointer is the one Listen registered.
    auto* self = static_cast<Html5Input*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that did not change; without this test a second finger's
        // event would repeat the first one's.
        if (t.isChanged) self->Touch(type, t.identifier, {float(t.clientX), float(t.clientY)});
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    static_cast<Html5Input*>(user)->Mouse(type, e->button, {float(e->clientX), float(e->clientY)});
    // Presses and releases are consumed; moves, heard on the whole document, are left to the page
    // as well.
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    // Auto-repeat is dropped, so a held key gives one KeyDown.
    if (e->repeat) return EM_FALSE;
    static_cast<Html5Input*>(user)->KeyEvent(type == EMSCRIPTEN_EVENT_KEYDOWN, e->code);
    return EM_FALSE;  // the browser's own shortcuts keep working
}

// Sets every listener to this input, or with none clears them: the same targets either way.
void Listen(Html5Input* in) {
    // Setting a null callback removes the listener, which is how the destructor detaches this
    // object before it goes away.
    em_touch_callback_func touch = in ? OnTouch : nullptr;
    em_mouse_callback_func mouse = in ? OnMouse : nullptr;
    em_key_callback_func key = in ? OnKey : nullptr;
    emscripten_set_touchstart_callback(kCanvas, in, EM_FALSE, touch);
    emscripten_set_touchmove_callback(kCanvas, in, EM_FALSE, touch);
    emscripten_set_touchend_callback(kCanvas, in, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(kCanvas, in, EM_FALSE, touch);
    emscripten_set_mousedown_callback(kCanvas, in, EM_FALSE, mouse);
    // Move and release over the whole page: a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, in, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, in, EM_FALSE, mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, in, EM_FALSE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, in, EM_FALSE, key);
}

}  // namespace

Html5Input::Html5Input() {
    Listen(this);
}

Html5Input::~Html5Input() {
    Listen(nullptr);
}

vec2 Html5Input::ToPixels(vec2 client) const {
    double box[4] = {0, 0, 0, 0};
    slowfire_canvas_box(box);
    return CssToPixels(client - vec2(float(box[0]), float(box[1])), {float(box[2]), float(box[3])},
                       ScreenPixels());
}

void Html5Input::Touch(int type, long id, vec2 client) {
    const vec2 p = ToPixels(client);
    // Touch end and touch cancel share the last branch, so a touch the browser interrupts is
    // released too.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
        primary_.Down(id, p, queue_);
    else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
        primary_.Move(id, p, queue_);
    else
        primary_.Up(id, p, queue_);
}

void Html5Input::Mouse(int type, int button, vec2 client) {
    const vec2 p = ToPixels(client);
    // Moves come here whatever their button field says, since they belong to the pointer and not
    // to a button.
    if (button == 0 || type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
            primary_.Down(PrimaryPointer::kMouse, p, queue_);
        else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
            primary_.Up(PrimaryPointer::kMouse, p, queue_);
        else
            primary_.Move(PrimaryPointer::kMouse, p, queue_);
        return;
    }
    // Gives right 1 and middle 2, the numbering the GLFW backend uses; side buttons become -1 and
    // are dropped.
    const int b = button == 2 ? 1 : button == 1 ? 2 : -1;  // DOM: 1 middle, 2 right
    if (b < 0 || type == EMSCRIPTEN_EVENT_MOUSEMOVE) return;
    InputEvent e;
    e.type = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
    e.button = b;
    e.pos = p;
    queue_.push_back(e);
}

void Html5Input::KeyEvent(bool down, const char* code) {
    const Key k = KeyFromDomCode(code);
    // Keys without a mapping never reach the queue.
    if (k == Key::None) return;
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    queue_.push_back(e);
}

void Html5Input::Poll(long /*frame*/, std::vector<InputEvent>& out) {
    const glm::ivec2 px = ScreenPixels();
    if (px.x > 0 && px.y > 0 && px != lastSize_) {
        lastSize_ = px;
        InputEvent e;
        e.type = InputEvent::Type::ScreenSize;
        e.size = px;
        out.push_back(e);
    }
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace engine
#endif  // __EMSCRIPTEN__
