#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

class Canvas;
class Graphic;
class Button;

/// The primary pointer as the UI sees it: pixels, y from the bottom edge.
struct PointerState {
    bool down = false;  // went down this frame
    bool held = false;
    bool up = false;  // went up this frame
    vec2 position{0};
};

/// Lays out the live canvases in the Layout phase, routes pointer presses to buttons and builds the
/// overlay (into the render system when it draws). A canvas is laid out again only when something
/// that shapes it changed since its last layout (the screen size, its elements' activity, enabled
/// flags, transforms, rectangles and the drawing fields of its graphics, groups, buttons and
/// layout groups); otherwise its triangles and press targets from the last layout are reused. Presses go to
/// the topmost graphic that takes them, so an opaque image keeps the buttons under it from being pressed. The
/// game still sees every press, except those that begin on a button that keeps its press (an on-screen key).
class UiSystem final : public System {
  public:
    using PointerSource = std::function<PointerState()>;
    UiSystem();

    void Layout() override;

    /// Where pointer events come from (the input module by default; tests feed their own).
    void SetPointerSource(PointerSource source) { pointer_ = std::move(source); }

    /// The topmost graphic that takes presses at a screen pixel, or null.
    Graphic* Raycast(vec2 screenPixel) const;
    /// The button a press at a screen pixel would reach (interactable), or null.
    Button* ButtonAt(vec2 screenPixel) const;
    /// True when a graphic that takes presses is under the pixel.
    bool IsOverUi(vec2 screenPixel) const { return Raycast(screenPixel) != nullptr; }

    /// The overlay built in the last Layout (screen pixels).
    const QuadList& overlay() const { return overlay_; }

    /// Lays out every canvas now (Layout runs it; tests may call it after moving things).
    void LayoutNow();
    /// Canvas layouts run since the system was made (unchanged canvases are not counted).
    long layoutsRun() const { return layoutsRun_; }

  private:
    struct Hit {
        Ref<Graphic> graphic;
        bool interactable;
    };
    /// What one canvas drew at its last layout, and the fingerprint of the state it drew from.
    struct CanvasCache {
        uint64_t fingerprint = 0;
        bool valid = false;
        QuadList quads;
        std::vector<Hit> hits;
    };
    void Walk(Object& o, float alpha, bool blocks, bool interactable, CanvasCache& out);
    void RoutePointer();
    void InstallControlPressTest();
    bool controlTestInstalled_ = false;
    Graphic* RaycastHit(vec2 screenPixel, bool* interactable) const;
    PointerSource pointer_;
    std::vector<Hit> drawn_;  // graphics that take presses, drawing order (last is topmost)
    QuadList overlay_;
    Ref<Button> pressed_;
    std::unordered_map<const Canvas*, CanvasCache> caches_;
    long layoutsRun_ = 0;
};

}  // namespace engine
