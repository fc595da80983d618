#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/Window.h"

namespace engine {

class ParticleEmitter;

/// Gathers the live cameras, renderers, lights, particles and lines of the world (each kind keeps a
/// World::Live list) in the Render phase, adds the UI overlay that the UI system submitted in the
/// Layout phase and draws it into the back buffer with its back end; with the null back end it
/// gathers nothing. The main loop presents it (Present) after any screenshot. Find it with
/// World::current().GetSystem<RenderSystem>().
class RenderSystem final : public System {
  public:
    /// A headless system: null back end, no window.
    RenderSystem();
    /// Draws into `window` with `renderer` (the window's context must be current).
    RenderSystem(std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer);
    ~RenderSystem() override;

    /// Opens the window and the GLES 3 back end; on failure returns a headless system with
    /// `error()` set, so the caller decides whether to carry on.
    static std::unique_ptr<RenderSystem> CreateWindowed(const WindowOptions& options);

    void BeginFrame() override;
    void Render() override;
    /// Shows the frame drawn last (swaps the window's buffers; nothing when headless).
    void Present();

    /// What frames spend on looks (multisampling, glow, resolution, shadows); lowered at run time
    /// by whoever watches the frame time (the web build's QualityGovernor), it applies from the
    /// next frame.
    RenderQuality& quality() { return quality_; }
    const RenderQuality& quality() const { return quality_; }

    /// A presentation that stands in for the live scene for a while (a replay): called in the
    /// Render phase with each frame as collected, before it is drawn, it may keep what it needs of
    /// the frame and may replace its scene (environment, meshes, joints, views), hide the overlay
    /// (FrameData::overlayAlpha) and lay its own quads over all (FrameData::cover). It returns true
    /// when it replaced the scene: its views are then culled, and the shadow fitted, anew. One at a
    /// time; empty removes it. Never called where nothing is drawn (headless), as nothing is collected.
    using Presenter = std::function<bool(FrameData&)>;
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    /// Keeps the static batches drawn now alive and unchanged, even when their scene unloads,
    /// until ReleaseHeldBatches: a replay's recorded frames point at them.
    void HoldStaticBatches() { batches_.Hold(); }
    void ReleaseHeldBatches();

    /// The window (null when headless).
    Window* window() const { return window_.get(); }
    Renderer& renderer() const { return *renderer_; }
    const std::string& error() const { return error_; }

    /// The overlay for this frame's screen-space UI (pixels); the UI system fills it in Layout.
    QuadList& overlay() { return overlay_; }
    /// The frame drawn last (stays empty with the null back end, which draws none).
    const FrameData& lastFrame() const { return frame_; }
    /// Collects the frame without drawing it (tests and benchmarks).
    void Collect(FrameData& out);

    /// Draws the world as it stands now with the last frame's UI, without a frame step: what a window
    /// shows while a tool holds the game (the inspector's pause). Nothing with the null back end.
    void Redraw();
    /// Drawn over every frame this system draws (Render, Redraw and a screenshot's redraw), into
    /// the same back buffer: a tool's own interface over the game. In the Render phase it runs right
    /// after the frame's draw (with the null back end too, which draws nothing). Empty: nothing.
    void SetOverlayPass(std::function<void()> pass) { overlayPass_ = std::move(pass); }

    /// Texels across the sun's shadow map (0: no shadows): a desktop's, and a phone's (the web
    /// build's), a quarter of the texels over the same ground.
    static constexpr int kDesktopShadowMapSize = 1024, kPhoneShadowMapSize = 512;
    int shadowMapSize() const { return shadowMapSize_; }
    void SetShadowMapSize(int texels) { shadowMapSize_ = std::max(texels, 0); }

    /// Draws the last frame again and writes it to a PNG (call after the final frame).
    /// Returns an error text (for example when headless), empty on success.
    std::string WriteScreenshot(const std::string& path);
    /// Draws the last frame again and reads its pixels (RGBA8, rows from the top); error text.
    std::string WriteScreenshotPixels(int& width, int& height, std::vector<uint8_t>& rgbaTopDown);

  private:
    /// Fills the view's lists: what of its layers it sees, each at the detail its distance needs.
    void Cull(FrameData& f, CameraView& v) const;
    /// Fits the shadow map around what `v` sees nearby and picks the meshes that cast into it.
    void FitShadow(FrameData& f, const CameraView& v) const;
    /// The shadow map's texels across at quality q.
    int ShadowSize(const RenderQuality& q) const;

    void DropWhatTheOverlayHides(FrameData& f);
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::string error_;
    RenderQuality quality_;
    float drawnScale_ = 1;  // the render scale the window's drawing buffer has
    QuadList overlay_;
    FrameData frame_;
    std::function<void()> overlayPass_;
    std::vector<mat4> jointScratch_;
    std::vector<const MeshRenderer*> batched_;
    struct SeenEmitter {
        ParticleEmitter* emitter;
        float distance;  // from the camera, for the drawing order
    };
    std::vector<SeenEmitter> seen_;
    StaticBatches batches_;
    Presenter presenter_;
#ifdef __EMSCRIPTEN__
    int shadowMapSize_ = kPhoneShadowMapSize;
#else
    int shadowMapSize_ = kDesktopShadowMapSize;
#endif
};

}  // namespace engine
