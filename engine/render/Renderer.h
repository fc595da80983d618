#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

/// One mesh to draw. A skinned mesh takes `jointCount` matrices from the frame's joint list,
/// starting at `jointFirst`, and ignores `model` (its joints are in world space).
struct MeshDraw {
    const Mesh* mesh = nullptr;
    mat4 model{1};
    const Material* material = nullptr;
    uint32_t jointFirst = 0;
    uint32_t jointCount = 0;
    uint32_t layerBit = 1;  // 1 << the object's layer
    vec3 centre{0};         // the world-axis box around it: centre and half size,
    vec3 extent{-1};        // negative where it is not known (never culled)
    float detailScale = 1;  // what the mesh's far-version feature sizes are multiplied by here
    /// One of the static batches: its mesh lives while the batched set stays (or while held, see
    /// RenderSystem::HoldStaticBatches), not as long as the process as model meshes do.
    bool staticBatch = false;
};

/// One draw of a pass: the frame's mesh draw `index`, drawn with `mesh` (its own or the version
/// with less detail that its distance calls for).
struct PassDraw {
    uint32_t index = 0;
    const Mesh* mesh = nullptr;
};

/// A vertex of the coloured, textured triangles (particles, lines, sprites, UI).
struct QuadVertex {
    vec3 position;
    vec2 uv;
    vec4 color;
};

/// A run of triangles in one vertex list that share a texture (null: plain white).
struct QuadBatch {
    const Texture* texture = nullptr;
    uint32_t first = 0;  // first vertex
    uint32_t count = 0;  // vertices, a multiple of 3
    BlendMode blend = BlendMode::Alpha;
};

/// Triangles with their batches, appended in drawing order.
struct QuadList {
    std::vector<QuadVertex> vertices;
    std::vector<QuadBatch> batches;
    /// Appends a quad given its corners counter-clockwise from the bottom left; uv is min u, v, max u, v.
    /// It joins the last batch when texture and blend match.
    void AddQuad(const vec3 corners[4], vec4 uv, vec4 color, const Texture* texture,
                 BlendMode blend = BlendMode::Alpha);
    void AddQuad(const vec3 corners[4], vec4 uv, const vec4 colors[4], const Texture* texture,
                 BlendMode blend = BlendMode::Alpha);
    void Clear() {
        vertices.clear();
        batches.clear();
    }
};

/// Light, fog and sky of a frame.
struct Environment {
    vec3 lightDirection{0.3f, -1, -0.4f};  // unit, the way the light travels
    vec3 lightColor{1};
    vec3 ambient{0.45f};
    bool fog = true;
    vec3 fogColor{0.7f};
    float fogStart = 30, fogEnd = 140;
    vec3 skyTop{0.3f, 0.5f, 0.8f}, skyHorizon{0.75f}, ground{0.4f};
    bool vignette = true;
};

/// What one camera draws.
struct CameraView {
    mat4 view{1};
    mat4 projection{1};
    vec3 position{0};
    int clear = 0;  // CameraClear
    vec4 clearColor{0, 0, 0, 1};
    uint32_t cullingMask = ~0u;  // layers this view draws
    bool Draws(const MeshDraw& d) const { return (d.layerBit & cullingMask) != 0; }
    /// The meshes of its layers that it sees: opaque ones in the scene's order (outlines are drawn
    /// for those whose material asks), see-through ones far to near.
    std::vector<PassDraw> opaque, blended;
    QuadList transparent;  // particles, lines and sprites seen from this camera, world space
};

/// The sun's shadow map: an orthographic view fitted around what the first view sees nearby, and
/// the opaque lit meshes of that view's layers that stand inside it.
struct ShadowPass {
    int size = 0;  // texels across; 0: no shadows this frame
    mat4 viewProjection{1};
    std::vector<PassDraw> casters;
};

/// What a frame spends on looks beyond the scene itself. Each level can be lowered at run time
/// (a frame-time governor on a slow phone) and takes effect from the next frame.
struct RenderQuality {
    /// Samples per pixel of the scene's multisampled colour and depth, resolved into the screen
    /// before the UI is drawn and before any read-back; 0 or 1 draws straight into the screen. More
    /// than the GPU offers gives what it offers.
    int msaaSamples = 4;
    /// Soft light around glowing particles (flashes, sparks): one more batch of quads per view.
    bool glow = true;
    /// The drawing buffer's share of the screen's resolution in each direction: the window or page
    /// sizes its drawing buffer by it, and the screen the game sees stays as it is.
    float renderScale = 1;
    /// The sun's shadows: 2 the full shadow map, 1 a quarter of its texels, 0 none.
    int shadows = 2;
    bool operator==(const RenderQuality&) const = default;
};

/// Everything a frame draws: the scene's meshes once, seen by each camera in order, then the
/// screen-space overlay in pixels (y from the bottom edge).
struct FrameData {
    int width = 0, height = 0;                // the screen the game sees (UI pixels)
    int surfaceWidth = 0, surfaceHeight = 0;  // the pixels drawn into (0: the screen's)
    RenderQuality quality;
    Environment environment;
    std::vector<MeshDraw> meshes;
    std::vector<mat4> joints;  // skinning matrices of every skinned draw
    std::vector<CameraView> views;
    ShadowPass shadow;
    QuadList overlay;
    /// How much of the overlay shows (a presentation over the screen may hide the UI under it).
    float overlayAlpha = 1;
    /// Drawn over everything, the overlay too, in screen pixels (a presentation's own bars and titles).
    QuadList cover;
    void Clear();
};

/// What the GLES 3 back end issues for a frame, counted from the frame alone (benchmarks and the
/// phone's budget read it; the back end's own count must agree): the draw calls of every pass, the
/// triangles drawn into the screen (meshes, outline hulls, sky, particles, lines, sprites, vignette
/// and UI) and those drawn into the shadow map. A back end that adds a pass adds it here too.
struct FrameCost {
    size_t drawCalls = 0;
    size_t triangles = 0;
    size_t shadowDraws = 0;
    size_t shadowTriangles = 0;
    size_t meshDraws = 0;  // scene meshes drawn into the screen, outline hulls not counted
};
FrameCost CountFrame(const FrameData& frame);

/// A drawing back end. The GLES 3 one draws through the window's context; the null one draws
/// nothing and keeps the last frame for tests.
class Renderer {
  public:
    virtual ~Renderer() = default;
    /// Draws a frame into the back buffer (does not present it).
    virtual void Draw(const FrameData& frame) = 0;
    /// The back buffer's pixels, RGBA8, rows from the top; false where there are none (null back end).
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgbaTopDown) = 0;
    virtual const char* name() const = 0;
    /// False for a back end that draws nothing: the render system then gathers nothing either.
    virtual bool draws() const { return true; }
    /// The GL draw calls the last Draw issued (shadow pass, views, overlay); 0 where none are.
    virtual int lastDrawCalls() const { return 0; }
    /// Samples per pixel the last Draw's scene had (0: drawn straight into the screen, no resolve).
    virtual int lastSamples() const { return 0; }
    /// Drops what the back end keeps for a mesh about to be freed (its GPU copy).
    virtual void Forget(const Mesh* /*mesh*/) {}
};

/// A back end that draws nothing (headless runs and tests).
std::unique_ptr<Renderer> MakeNullRenderer();
/// The GLES 3 back end; the context must be current. Null with error set when shaders fail.
std::unique_ptr<Renderer> MakeGles3Renderer(std::string& error);

/// Writes RGBA8 rows (top first) as a PNG; returns an error text, empty on success.
std::string WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopDown);

}  // namespace engine
