/*
 * Runs the interface for a frame: lays out the canvases, routes the pointer to buttons and hands
 * the triangles to the renderer. Each root canvas has a cache of quads and press targets, guarded
 * by a fingerprint of the state they came from, and Walk rebuilds it only when that print differs
 * or cannot be made. LayoutNow joins the caches in sorting order into overlay_ and drawn_, and
 * raycasts search drawn_ from its end, so they answer for the last layout. A field that newly
 * affects drawing must also go into the fingerprint, or its changes will not show.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

UiSystem::UiSystem() {
    // The interface sees every press, those its on-screen keys keep from the game included.
    pointer_ = [] {
        // Without a world or an input system this default state is returned, which reads as a
        // pointer that does nothing.
        PointerState p;
        InputSystem* in = World::exists() ? World::current().GetSystem<InputSystem>() : nullptr;
        if (!in) return p;
        const InputState& s = in->rawState();
        p.down = s.pointerDown[0];
        p.held = s.pointerHeld[0];
        p.up = s.pointerUp[0];
        p.position = s.pointer;
        return p;
    };
}

void UiSystem::InstallControlPressTest() {
    // Layout calls this each frame. The flag is set only once the test is installed, so an input
    // system added later is still picked up.
    if (controlTestInstalled_ || !World::exists()) return;
    auto* in = World::current().GetSystem<InputSystem>();
    if (!in) return;
    // Looked up at each press, so the test never outlives the system it asks.
    in->SetControlPressTest([](vec2 p) {
        auto* ui = World::exists() ? World::current().GetSystem<UiSystem>() : nullptr;
        const Button* b = ui ? ui->ButtonAt(p) : nullptr;
        return b && b->keepsPress;
    });
    controlTestInstalled_ = true;
}

// Layout comes before routing so that presses meet this frame's rectangles. A button's pressed
// look therefore reaches the overlay at the next layout, which the pressed flag in the print
// triggers.
void UiSystem::Layout() {
    InstallControlPressTest();
    LayoutNow();
    RoutePointer();
    if (World::exists())
        if (auto* rs = World::current().GetSystem<RenderSystem>(); rs && rs->renderer().draws())
            rs->overlay() = overlay_;
}

namespace {

// FNV-1a over the bytes of the values that shape a canvas.
struct Fingerprint {
    uint64_t h = 1469598103934665603ull;
    bool known = true;  // false once a kind is met whose drawing fields are not read here
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void Add(const T& v) {
        // A pointer is hashed as its address, not as what it points to, which is why AddGraphic
        // also adds the sprite's own fields.
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& s) {
        // The length goes in first, so characters cannot pass between the string and the values
        // hashed after it without changing the input.
        Add(s.size());
        Bytes(s.data(), s.size());
    }
    void Add(const Color& c) { Add(c.ToVec4()); }
    template <class T, class... Rest>
    requires(sizeof...(Rest) > 0) void Add(const T& first, const Rest&... rest) {
        Add(first);
        (Add(rest), ...);
    }
};

void AddGraphic(Fingerprint& f, Graphic& g) {
    f.Add(g.color, g.tint, g.raycastTarget);
    if (auto* i = ComponentCast<Image>(&g)) {
        f.Add(i->sprite);
        if (const Sprite* s = i->sprite) {
            f.Add(s->texture);
            // The version tells apart two states of a texture that keeps its address.
            if (s->texture) f.Add(s->texture->version);
            f.Add(s->rect, s->pivot, s->border);
        }
        f.Add(i->filled, i->fillAmount, i->fillOrigin, i->preserveAspect);
    } else if (auto* t = ComponentCast<Text>(&g)) {
        f.Add(t->text, t->fontSize, t->alignment, t->bold, t->wrap, t->lineSpacing, t->outlineWidth,
              t->outlineColor, t->shadowOffset, t->shadowColor);
    } else {
        // An unknown kind leaves the canvas without a print, so it is walked on each call instead
        // of being served from a cache that might be stale.
        f.known = false;
    }
}

void AddLayoutGroup(Fingerprint& f, LayoutGroup& l) {
    f.Add(l.padding.left, l.padding.right, l.padding.top, l.padding.bottom, l.childAlignment);
    if (auto* h = ComponentCast<HorizontalLayoutGroup>(&l)) {
        f.Add(h->spacing, h->childControlWidth, h->childControlHeight);
    } else if (auto* g = ComponentCast<GridLayoutGroup>(&l)) {
        f.Add(g->cellSize, g->spacing, g->constraintCount);
    } else {
        f.known = false;
    }
}

// Everything the walk reads, in the order it reads it: equal prints give equal layouts.
void AddObject(Fingerprint& f, const Object& o) {
    // The address makes the print change when elements are swapped or reordered, even if their
    // fields are equal.
    f.Add(&o);
    const Transform& t = o.transform();
    f.Add(t.localPosition(), t.localRotation(), t.localScale());
    for (const auto& up : o.components()) {
        Component* c = up.get();
        f.Add(c, c->enabled());
        if (!c->enabled()) continue;
        if (auto* rt = ComponentCast<RectTransform>(c)) {
            f.Add(rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta);
        } else if (auto* g = ComponentCast<Graphic>(c)) {
            AddGraphic(f, *g);
        } else if (auto* cg = ComponentCast<CanvasGroup>(c)) {
            f.Add(cg->alpha, cg->interactable, cg->blocksRaycasts);
        } else if (auto* b = ComponentCast<Button>(c)) {
            f.Add(b->interactable, b->isPressed(), b->pressedColor, b->disabledColor);
        } else if (auto* l = ComponentCast<LayoutGroup>(c)) {
            AddLayoutGroup(f, *l);
        }
    }
    // The child count and the active flags record the shape of the tree. An inactive child adds
    // only its flag, as Walk does not enter it either.
    f.Add(o.transform().children().size());
    for (const Transform* child : o.transform().children()) {
        const Object& co = child->object();
        f.Add(co.activeSelf());
        if (co.activeSelf()) AddObject(f, co);
    }
}

// The print of a canvas, or nothing when it holds a kind this system cannot read.
std::optional<uint64_t> PrintOf(const Canvas& c) {
    Fingerprint f;
    f.Add(Screen::width(), Screen::height());
    AddObject(f, c.object());
    if (!f.known) return std::nullopt;
    return f.h;
}

void Append(QuadList& to, const QuadList& from) {
    // Batch starts count from the beginning of their own list and must be moved: after 12 vertices
    // already in the target, a batch starting at 0 starts at 12.
    const auto base = static_cast<uint32_t>(to.vertices.size());
    to.vertices.insert(to.vertices.end(), from.vertices.begin(), from.vertices.end());
    for (const QuadBatch& b : from.batches) {
        // Only the last batch may grow, which keeps the drawing order. A last batch with first 6
        // and count 6 ends at 12; with base 12, an incoming batch at 0 with the same texture joins
        // it.
        if (!to.batches.empty() && to.batches.back().texture == b.texture &&
            to.batches.back().first + to.batches.back().count == base + b.first)
            to.batches.back().count += b.count;
        else
            to.batches.push_back({b.texture, base + b.first, b.count});
    }
}

}  // namespace

void UiSystem::LayoutNow() {
    overlay_.Clear();
    drawn_.clear();
    std::vector<Canvas*> canvases;
    for (Canvas* c : World::current().Live<Canvas>()) {
        Transform* p = c->transform().parent();
        // The walk of the outer canvas reaches these, so listing them here would draw them twice.
        if (p && p->object().GetComponentInParent<Canvas>()) continue;  // nested canvases are plain elements
        canvases.push_back(c);
    }
    // The stable sort keeps canvases of equal order in the sequence Live gave. The order is not in
    // the print, since a changed order needs only a new joining of the caches.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Keys are compared by address alone, because the canvas behind an old entry may be gone.
    std::erase_if(caches_, [&canvases](const auto& entry) {
        return std::find(canvases.begin(), canvases.end(), entry.first) == canvases.end();
    });
    for (Canvas* c : canvases) {
        // Fit runs before the print is taken, so a transform it changes counts as a change of the
        // canvas.
        c->Fit();
        CanvasCache& cache = caches_[c];
        const std::optional<uint64_t> before = PrintOf(*c);
        if (!cache.valid || !before || *before != cache.fingerprint) {
            cache.quads.Clear();
            cache.hits.clear();
            Walk(c->object(), 1, true, true, cache);
            ++layoutsRun_;
            // The print after the layout, which wrote positions and tints: unchanged next frame
            // means nothing moved since.
            const std::optional<uint64_t> after = PrintOf(*c);
            // Without a print the cache stays invalid and the stored 0 is never compared.
            cache.valid = after.has_value();
            cache.fingerprint = after.value_or(0);
        }
#ifndef NDEBUG
        else {
            // Debug builds check that the print misses nothing the layout reads.
            CanvasCache fresh;
            // The result is dropped after the comparison and not counted in layoutsRun_, so the
            // counter means the same with and without this check.
            Walk(c->object(), 1, true, true, fresh);
            assert(fresh.quads.vertices.size() == cache.quads.vertices.size() &&
                   std::equal(fresh.quads.vertices.begin(), fresh.quads.vertices.end(),
                              cache.quads.vertices.begin(),
                              [](const QuadVertex& a, const QuadVertex& b) {
                                  return a.position == b.position && a.uv == b.uv && a.color == b.color;
                              }) &&
                   "a canvas changed without changing its print: add what changed to UiSystem's fingerprint");
        }
#endif
        Append(overlay_, cache.quads);
        drawn_.insert(drawn_.end(), cache.hits.begin(), cache.hits.end());
    }
}

// The group state is passed by value, so it reaches this object and its descendants but not its
// siblings. A group of alpha 0.5 inside another of 0.5 draws at 0.25.
void UiSystem::Walk(Object& o, float alpha, bool blocks, bool interactable, CanvasCache& out) {
    // Groups are gathered in a pass of their own because a CanvasGroup may come after the graphic
    // in the component list.
    for (const auto& up : o.components()) {
        Component* comp = up.get();
        if (!comp->enabled()) continue;
        if (auto* g = ComponentCast<CanvasGroup>(comp)) {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
            interactable = interactable && g->interactable;
        }
    }
    for (const auto& up : o.components()) {
        Component* comp = up.get();
        if (!comp->enabled()) continue;
        if (auto* b = ComponentCast<Button>(comp)) b->RefreshLook();
        if (auto* g = ComponentCast<Graphic>(comp)) {
            g->Build(out.quads, alpha);
            // Graphics that are not interactable are recorded too: they still cover what lies
            // beneath, and ButtonAt turns the press down.
            if (g->raycastTarget && blocks) out.hits.push_back({Ref<Graphic>(g), interactable});
        }
    }
    // Arrange comes before the children are visited, so their ApplyLayout and Build use the
    // placement it gives.
    if (auto* lg = o.GetComponent<LayoutGroup>(); lg && lg->enabled()) lg->Arrange();
    for (Transform* child : o.transform().children()) {
        Object& co = child->object();
        if (!co.activeSelf()) continue;
        if (auto* rt = co.GetComponent<RectTransform>()) rt->ApplyLayout();
        Walk(co, alpha, blocks, interactable, out);
    }
}

Graphic* UiSystem::RaycastHit(vec2 screenPixel, bool* interactable) const {
    for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it) {
        Graphic* g = it->graphic.get();
        // The list dates from the last layout; since then a graphic may have been destroyed or
        // switched off.
        if (!g || !g->isActiveAndEnabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (rt && rt->Contains(screenPixel)) {
            if (interactable) *interactable = it->interactable;
            return g;
        }
    }
    return nullptr;
}

Graphic* UiSystem::Raycast(vec2 screenPixel) const {
    return RaycastHit(screenPixel, nullptr);
}

Button* UiSystem::ButtonAt(vec2 screenPixel) const {
    bool interactable = false;
    Graphic* g = RaycastHit(screenPixel, &interactable);
    if (!g || !interactable) return nullptr;
    // The search goes upwards, so a press on an image or label inside a button finds that button.
    // If the topmost graphic belongs to none, nothing beneath it is tried.
    Button* b = g->GetComponentInParent<Button>();
    return b && b->enabled() && b->interactable ? b : nullptr;
}

void UiSystem::RoutePointer() {
    if (!pointer_) return;
    PointerState p = pointer_();
    if (p.down) {
        // A new press while one is still held ends the old one as released elsewhere, so it does
        // not click.
        if (Button* old = pressed_.get()) old->PointerUp(false);
        pressed_ = ButtonAt(p.position);
        if (Button* b = pressed_.get()) b->PointerDown();
    }
    // Tested separately from down, so a press and release within one frame still make a click.
    if (p.up) {
        Button* b = pressed_.get();
        // Cleared before PointerUp, because the click may run code that tears down this button's
        // screen.
        pressed_.Reset();
        // Only the release position matters: sliding off and back still clicks, while letting go
        // over another button clicks neither.
        if (b) b->PointerUp(ButtonAt(p.position) == b);
    }
}

}  // namespace engine
