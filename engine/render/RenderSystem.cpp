#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Culling.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Draws store the address of this material, so it is a static that outlives the frames pointing to
// it.
const Material& DefaultMaterial() {
    static const Material m = [] {
        Material d;
        d.color = {0.8f, 0.8f, 0.8f, 1};
        return d;
    }();
    return m;
}

const Texture* ParticleTexture() {
    static const std::unique_ptr<Sprite> s = Sprite::MakeShape(Sprite::Shape::Circle, 32);
    return s->texture;
}

// A light's falloff: bright at the centre, fading smoothly to nothing at the edge, so a glow has
// no visible rim however large it is drawn.
const Texture* GlowTexture() {
    static const std::unique_ptr<Texture> t = [] {
        constexpr int n = 64;
        auto tex = std::make_unique<Texture>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
                const float a = (1 - r) * (1 - r) * (1 - r * r);
                tex->SetPixel(x, y, 255, 255, 255, static_cast<uint8_t>(a * 255 + 0.5f));
            }
        return tex;
    }();
    return t.get();
}

// The mask keeps the shift below 32, beyond which it is undefined; layer 33 therefore shares the
// bit of layer 1.
uint32_t LayerBit(int layer) {
    return 1u << (layer & 31);
}

vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

// What one walk over the world finds; cameras and the transparent kinds are drawn per view.
struct Gathered {
    std::vector<Camera*> cameras;
    std::vector<ParticleEmitter*> particles;
    std::vector<LineRenderer*> lines;
    std::vector<SpriteRenderer*> sprites;
    Light* light = nullptr;
    RenderSettings* settings = nullptr;
};

void AddParticles(const ParticleEmitter& e, const mat4& camWorld, QuadList& out) {
    // The columns of a camera's world matrix are its axes and position: 0 is right, 1 is up, 3 is
    // the position.
    const vec3 camRight = vec3(camWorld[0]), camUp = vec3(camWorld[1]), camPos = vec3(camWorld[3]);
    const Texture* tex = e.sprite ? e.sprite->texture : ParticleTexture();
    const vec4 uv = e.sprite ? e.sprite->uv() : vec4(0, 0, 1, 1);
    for (const auto& p : e.particles()) {
        const float h = e.SizeAt(p) * 0.5f;
        vec3 right = camRight, up = camUp;
        float along = h;
        if (e.stretch > 0) {
            // A streak: its long side on the velocity as seen from the camera, its length the
            // distance covered in `stretch` seconds.
            const vec3 side = glm::cross(p.velocity, camPos - p.position);
            const float sl = glm::length(side), speed = glm::length(p.velocity);
            // `side` vanishes when the particle flies straight along the line of sight or stands
            // still. Dividing would then give invalid corners, so the plain camera-facing square
            // is kept.
            if (sl > 1e-6f && speed > 1e-6f) {
                up = p.velocity / speed;
                right = side / sl;
                // With speed 10, stretch 0.05 and size 0.2 the half length is max(0.1, 0.25) =
                // 0.25, a streak 0.5 m long. The maximum keeps slow particles from becoming
                // shorter than they are wide.
                along = std::max(h, speed * e.stretch * 0.5f);
            }
        } else if (p.spin != 0) {
            const float c = std::cos(p.spin), s = std::sin(p.spin);
            // Turning both axes by the same angle keeps them perpendicular and in the screen
            // plane, so the picture rotates without distortion.
            right = camRight * c + camUp * s;
            up = camUp * c - camRight * s;
        }
        vec3 c[4] = {p.position - right * h - up * along, p.position + right * h - up * along,
                     p.position + right * h + up * along, p.position - right * h + up * along};
        out.AddQuad(c, uv, e.ColorAt(p).ToVec4(), tex, e.blend);
    }
}

// The glow of a glowing emitter's particles: a soft disc of light around each, larger than the
// particle and fainter. All glows of a view go after its particles, into one batch.
void AddGlow(const ParticleEmitter& e, const mat4& camWorld, QuadList& out) {
    const vec3 right = vec3(camWorld[0]), up = vec3(camWorld[1]);
    for (const auto& p : e.particles()) {
        const float h = e.SizeAt(p) * e.glowSize * 0.5f;
        vec4 c = e.ColorAt(p).ToVec4();
        c.a *= e.glowStrength;
        if (h <= 0 || c.a <= 0.004f) continue;
        vec3 q[4] = {p.position - right * h - up * h, p.position + right * h - up * h,
                     p.position + right * h + up * h, p.position - right * h + up * h};
        out.AddQuad(q, {0, 0, 1, 1}, c, GlowTexture(), BlendMode::Additive);
    }
}

// The parameters along a-b (0..1) where the segment leaves the sphere around c of radius r:
// [0, t0) and (t1, 1] are outside it. No cut: t0 = 1.
void CutBySphere(vec3 a, vec3 b, vec3 c, float r, float& t0, float& t1) {
    t0 = 1;
    t1 = 1;
    const vec3 d = b - a, m = a - c;
    const float A = glm::dot(d, d), B = glm::dot(m, d), C = glm::dot(m, m) - r * r;
    const float disc = B * B - A * C;
    if (A <= 0 || disc <= 0) return;  // misses the sphere (or grazes it)
    const float root = std::sqrt(disc);
    const float enter = (-B - root) / A, leave = (-B + root) / A;
    if (leave <= 0 || enter >= 1) return;  // the sphere lies beyond one end
    t0 = std::max(enter, 0.0f);
    t1 = std::min(leave, 1.0f);
}

// pxPerMetre: screen pixels a metre spans one metre in front of the camera.
void AddLine(const LineRenderer& l, vec3 camPos, float pxPerMetre, QuadList& out) {
    std::vector<vec3> pts = l.WorldPositions();
    if (pts.size() < 2) return;
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        total += glm::length(pts[i] - pts[i - 1]);
    auto width = [&](vec3 p, float t) {
        const float w = glm::mix(l.startWidth, l.endWidth, t);
        if (l.minPixelWidth <= 0 || pxPerMetre <= 0) return w * 0.5f;
        return std::max(w, l.minPixelWidth * glm::distance(p, camPos) / pxPerMetre) * 0.5f;
    };
    auto piece = [&](vec3 a, vec3 b, float ta, float tb) {
        vec3 side = glm::cross(b - a, camPos - (a + b) * 0.5f);
        const float sl = glm::length(side);
        if (sl <= 0 || glm::distance(a, b) <= 1e-5f) return;
        side /= sl;
        const float wa = width(a, ta), wb = width(b, tb);
        const vec4 ca = glm::mix(l.startColor.ToVec4(), l.endColor.ToVec4(), ta);
        const vec4 cb = glm::mix(l.startColor.ToVec4(), l.endColor.ToVec4(), tb);
        vec3 c[4] = {a - side * wa, b - side * wb, b + side * wb, a + side * wa};
        vec4 cols[4] = {ca, cb, cb, ca};
        out.AddQuad(c, {0, 0, 1, 1}, cols, nullptr, l.blend);
    };
    float run = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const vec3 a = pts[i - 1], b = pts[i];
        const float len = glm::length(b - a);
        if (len <= 0) continue;
        const float ta = total > 0 ? run / total : 0, tb = total > 0 ? (run + len) / total : 1;
        run += len;
        float t0 = 1, t1 = 1;
        // Cut a little wider than asked by the line's own half width, so no corner reaches in.
        if (l.nearClip > 0) CutBySphere(a, b, camPos, l.nearClip + width(camPos, ta), t0, t1);
        auto at = [&](float t) { return a + (b - a) * t; };
        auto param = [&](float t) { return ta + (tb - ta) * t; };
        if (t0 > 0) piece(a, at(t0), ta, param(t0));
        if (t1 < 1) piece(at(t1), b, param(t1), tb);
    }
}

void AddSprite(const SpriteRenderer& s, QuadList& out) {
    vec2 size = s.size();
    vec2 pivot = s.sprite ? s.sprite->pivot : vec2(0.5f);
    // Places the pivot at the object's origin: size 2 x 1 with pivot (0.5, 0) spans from (-1, 0)
    // to (1, 1).
    vec2 lo = -pivot * size, hi = (vec2(1) - pivot) * size;
    const mat4& m = s.transform().localToWorld();
    vec3 c[4] = {vec3(m * vec4(lo.x, lo.y, 0, 1)), vec3(m * vec4(hi.x, lo.y, 0, 1)),
                 vec3(m * vec4(hi.x, hi.y, 0, 1)), vec3(m * vec4(lo.x, hi.y, 0, 1))};
    vec4 uv = s.sprite ? s.sprite->uv() : vec4(0, 0, 1, 1);
    // Flipping swaps texture edges, not corners, so the sprite keeps its place and outline even
    // with an off-centre pivot.
    if (s.flipX) std::swap(uv.x, uv.z);
    if (s.flipY) std::swap(uv.y, uv.w);
    out.AddQuad(c, uv, s.color.ToVec4(), s.sprite ? s.sprite->texture : nullptr);
}

// A draw of `mesh` placed by `model`, with its bounds and the size of what its far version leaves out.
MeshDraw Placed(const Mesh* mesh, const mat4& model, const Material* material, uint32_t layerBit = 1) {
    MeshDraw d{mesh, model, material, 0, 0, layerBit};
    const Bounds b = WorldBounds(*mesh, model);
    d.centre = b.centre;
    d.extent = b.extent;
    if (mesh->lowDetail) d.detailScale = SmallestScale(model);
    return d;
}

void AddSkinned(SkinnedMeshRenderer& r, std::vector<MeshDraw>& out, std::vector<mat4>& joints,
                std::vector<mat4>& scratch) {
    if (r.mesh) {
        const Material* m = r.MaterialOf(SkinnedPart{});  // slot 0, tinting the authored one if asked
        if (!r.mesh->skinned()) {
            out.push_back(Placed(r.mesh, r.transform().localToWorld(), m ? m : &DefaultMaterial()));
        } else if (r.JointMatrices(scratch)) {
            MeshDraw d{r.mesh, mat4(1), m ? m : &DefaultMaterial(), static_cast<uint32_t>(joints.size()),
                       static_cast<uint32_t>(scratch.size())};
            const Bounds b = SkinnedWorldBounds(*r.mesh, scratch.data(), scratch.size());
            d.centre = b.centre;
            d.extent = b.extent;
            out.push_back(d);
            joints.insert(joints.end(), scratch.begin(), scratch.end());
        }
    }
    for (const SkinnedPart& p : r.parts) {
        const Mesh* mesh = p.mesh ? p.mesh : Mesh::Primitive(p.primitive);
        if (!mesh) continue;
        const Transform& bone = p.bone ? p.bone->transform() : r.transform();
        if (p.bone && !p.bone->activeInHierarchy()) continue;
        mat4 local = glm::translate(mat4(1), p.position) * glm::mat4_cast(EulerDegrees(p.rotation)) *
                     glm::scale(mat4(1), p.scale);
        const Material* m = r.MaterialOf(p);
        out.push_back(Placed(mesh, bone.localToWorld() * local, m ? m : &DefaultMaterial()));
    }
}

}  // namespace

RenderSystem::RenderSystem() : renderer_(MakeNullRenderer()) {}

RenderSystem::RenderSystem(std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer)
    : window_(std::move(window)), renderer_(std::move(renderer)) {}

RenderSystem::~RenderSystem() {
    renderer_.reset();  // GL objects go before the context does
    window_.reset();
}

std::unique_ptr<RenderSystem> RenderSystem::CreateWindowed(const WindowOptions& options) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open(options, error);
    std::unique_ptr<Renderer> gl;
    if (window) gl = MakeGles3Renderer(error);
    // If the window opened but the back end failed, the local window is destroyed on return, so
    // the headless system holds none.
    if (!window || !gl) {
        auto headless = std::make_unique<RenderSystem>();
        headless->error_ = error;
        return headless;
    }
    window->SyncScreenSize();
    return std::make_unique<RenderSystem>(std::move(window), std::move(gl));
}

void RenderSystem::BeginFrame() {
    if (window_ && quality_.renderScale != drawnScale_) {
        window_->SetRenderScale(quality_.renderScale);
        drawnScale_ = quality_.renderScale;
    }
    if (window_) window_->SyncScreenSize();
}

void RenderSystem::Collect(FrameData& out) {
    out.Clear();
    out.width = Screen::width();
    out.height = Screen::height();
    out.quality = quality_;
    if (window_) {
        out.surfaceWidth = window_->framebufferWidth();
        out.surfaceHeight = window_->framebufferHeight();
    }
    World& world = World::current();
    // Only what is live: each kind keeps its own list, so nothing here scans objects or casts.
    // Both kinds of renderer in one creation order, as the scene lists them.
    const std::vector<MeshRenderer*>& plain = world.Live<MeshRenderer>().items();
    batched_.clear();
    const std::vector<SkinnedMeshRenderer*>& skinned = world.Live<SkinnedMeshRenderer>().items();
    for (size_t i = 0, j = 0; i < plain.size() || j < skinned.size();) {
        if (j == skinned.size() ||
            (i < plain.size() && plain[i]->creationOrder() < skinned[j]->creationOrder())) {
            const MeshRenderer& mr = *plain[i++];
            const int layer = mr.object().layer();
            // Batches merge the default layer only: a culling mask picks whole draws.
            if (mr.batch && layer == 0) {
                batched_.push_back(&mr);
                continue;
            }
            if (const Mesh* mesh = mr.drawnMesh())
                out.meshes.push_back(Placed(mesh, mr.transform().localToWorld(),
                                            mr.material() ? mr.material() : &DefaultMaterial(),
                                            LayerBit(layer)));
        } else {
            SkinnedMeshRenderer& sr = *skinned[j++];
            const size_t first = out.meshes.size();
            AddSkinned(sr, out.meshes, out.joints, jointScratch_);
            for (size_t k = first; k < out.meshes.size(); ++k)
                out.meshes[k].layerBit = LayerBit(sr.object().layer());
        }
    }
    batches_.Draw(batched_, DefaultMaterial(), out.meshes);
    Gathered g;
    for (ParticleEmitter* pe : world.Live<ParticleEmitter>())
        if (pe->particleCount() > 0) g.particles.push_back(pe);
    g.lines = world.Live<LineRenderer>().items();
    g.sprites = world.Live<SpriteRenderer>().items();
    g.cameras = world.Live<Camera>().items();
    if (!world.Live<Light>().empty()) g.light = world.Live<Light>().items().front();
    if (!world.Live<RenderSettings>().empty()) g.settings = world.Live<RenderSettings>().items().front();
    Environment& env = out.environment;
    if (g.light) {
        env.lightDirection = g.light->direction();
        env.lightColor = Rgb(g.light->color) * g.light->intensity;
    } else {
        env.lightDirection = glm::normalize(vec3(0.3f, -1, -0.4f));
        env.lightColor = vec3(1);
    }
    RenderSettings defaults;
    const RenderSettings& rs = g.settings ? *g.settings : defaults;
    env.ambient = Rgb(rs.ambientColor);
    env.fog = rs.fog;
    env.fogColor = Rgb(rs.fogColor);
    env.fogStart = rs.fogStart;
    env.fogEnd = rs.fogEnd;
    env.skyTop = Rgb(rs.skyTopColor);
    env.skyHorizon = Rgb(rs.skyHorizonColor);
    env.ground = Rgb(rs.groundColor);
    env.vignette = rs.vignette;

    std::stable_sort(g.cameras.begin(), g.cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Every view covers the whole screen: one that clears the colour hides all drawn before it.
    for (size_t i = g.cameras.size(); i-- > 1;)
        if (g.cameras[i]->clearFlags != CameraClear::DepthOnly) {
            g.cameras.erase(g.cameras.begin(), g.cameras.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    for (Camera* cam : g.cameras) {
        CameraView& v = out.views.emplace_back();
        v.view = cam->drawnWorldToCameraMatrix();
        v.projection = cam->projectionMatrix();
        v.position = cam->transform().position();
        v.clear = static_cast<int>(cam->clearFlags);
        v.clearColor = cam->clearColor.ToVec4();
        v.cullingMask = static_cast<uint32_t>(cam->cullingMask);
        Cull(out, v);
        mat4 camWorld = glm::inverse(v.view);
        for (SpriteRenderer* s : g.sprites)
            if (cam->Sees(s->object().layer())) AddSprite(*s, v.transparent);
        // Laid-over emitters far to near, then the additive ones (their order does not matter).
        seen_.clear();
        for (ParticleEmitter* e : g.particles)
            if (cam->Sees(e->object().layer()))
                seen_.push_back({e, glm::distance(e->transform().position(), v.position)});
        std::stable_sort(seen_.begin(), seen_.end(), [](const SeenEmitter& a, const SeenEmitter& b) {
            if (a.emitter->blend != b.emitter->blend) return a.emitter->blend == BlendMode::Alpha;
            return a.distance > b.distance;
        });
        for (const SeenEmitter& s : seen_)
            AddParticles(*s.emitter, camWorld, v.transparent);
        if (out.quality.glow)
            for (const SeenEmitter& s : seen_)
                if (s.emitter->glowSize > 0) AddGlow(*s.emitter, camWorld, v.transparent);
        const float pxPerMetre = v.projection[1][1] * static_cast<float>(out.height) * 0.5f;
        for (LineRenderer* l : g.lines)
            if (cam->Sees(l->object().layer())) AddLine(*l, v.position, pxPerMetre, v.transparent);
    }
    if (!out.views.empty() && ShadowSize(out.quality) > 0) FitShadow(out, out.views.front());
    out.overlay = overlay_;
    DropWhatTheOverlayHides(out);
}

namespace {

// The vertex where the last opaque, untextured quad covering the whole screen starts; -1 if none.
long CoveringQuad(const QuadList& q, float w, float h) {
    for (size_t b = q.batches.size(); b-- > 0;) {
        const QuadBatch& batch = q.batches[b];
        if (batch.texture || batch.blend != BlendMode::Alpha) continue;
        for (uint32_t v = batch.first + batch.count; v >= batch.first + 6; v -= 6) {
            const QuadVertex* quad = &q.vertices[v - 6];
            int corners = 0;  // one bit per screen corner the quad reaches past
            bool opaque = true;
            for (int i = 0; i < 6; ++i) {
                const vec3 p = quad[i].position;
                const bool left = p.x <= 0, right = p.x >= w, low = p.y <= 0, high = p.y >= h;
                if ((left || right) && (low || high)) corners |= 1 << ((right ? 1 : 0) + (high ? 2 : 0));
                opaque = opaque && quad[i].color.a >= 0.999f;
            }
            if (opaque && corners == 15) return long(v - 6);
        }
    }
    return -1;
}

}  // namespace

void RenderSystem::DropWhatTheOverlayHides(FrameData& f) {
    // The loading mask, opaque over the whole screen: the world behind it is gathered (static
    // batches built, skins posed) but not drawn, and neither is the UI under the mask.
    const long from = CoveringQuad(f.overlay, float(f.width), float(f.height));
    if (from < 0) return;
    f.views.clear();
    QuadList kept;
    for (const QuadBatch& b : f.overlay.batches) {
        const uint32_t first = std::max<uint32_t>(b.first, uint32_t(from)), end = b.first + b.count;
        if (end <= first) continue;
        kept.batches.push_back({b.texture, uint32_t(kept.vertices.size()), end - first, b.blend});
        kept.vertices.insert(kept.vertices.end(), f.overlay.vertices.begin() + first,
                             f.overlay.vertices.begin() + end);
    }
    f.overlay = std::move(kept);
}

namespace {

// Below this many pixels across a draw is left out, and a far version is drawn where what it
// leaves out would cover less than one.
constexpr float kSmallestPixels = 1.0f;
constexpr float kFarFeaturePixels = 1.0f;

// Pixels per metre at a distance of one metre, in the pixels drawn: a size s at distance d covers
// s / d times this.
float PixelsPerMetre(const FrameData& f, const CameraView& v) {
    const int drawn = f.surfaceHeight > 0 ? f.surfaceHeight : f.height;
    return 0.5f * static_cast<float>(std::max(drawn, 1)) * v.projection[1][1];
}

// How much of a surface's own contrast is left at that distance: fog fades what a far version
// leaves out along with everything else.
float Contrast(const Environment& env, const Material& m, float distance) {
    if (!env.fog || !m.fog) return 1;
    return 1 -
           std::clamp((distance - env.fogStart) / std::max(env.fogEnd - env.fogStart, 0.001f), 0.0f, 1.0f);
}

// The version of the draw's mesh that leaves out only what is under a pixel from `eye` or under
// `size` (metres; 0: no such bound), or null when the whole is too small to see.
const Mesh* DetailFor(const MeshDraw& d, const Environment& env, vec3 eye, float pixelsPerMetre,
                      float size = 0) {
    const Bounds b{d.centre, d.extent};
    if (!b.known()) return d.mesh;
    const float distance = std::max(b.DistanceFrom(eye), 0.01f);
    const float perMetre = pixelsPerMetre / distance;
    if (2 * b.radius() * perMetre < kSmallestPixels) return nullptr;
    const float seen = perMetre * Contrast(env, *d.material, distance);
    const Mesh* m = d.mesh;
    while (m->lowDetail) {
        const float feature = m->lowDetailFeature * d.detailScale;
        if (feature * seen >= kFarFeaturePixels && feature >= size) break;
        m = m->lowDetail;
    }
    return m;
}

}  // namespace

void RenderSystem::Cull(FrameData& f, CameraView& v) const {
    v.opaque.clear();
    v.blended.clear();
    const Frustum frustum = Frustum::Of(v.projection * v.view);
    const float perMetre = PixelsPerMetre(f, v);
    const Environment& env = f.environment;
    for (size_t i = 0; i < f.meshes.size(); ++i) {
        const MeshDraw& d = f.meshes[i];
        const Bounds b{d.centre, d.extent};
        if (!v.Draws(d) || !frustum.Touches(b)) continue;
        const Mesh* mesh = DetailFor(d, env, v.position, perMetre);
        if (!mesh) continue;
        // Past the fog's end a surface is the fog's colour; one with a rim light still shows.
        const Material& m = *d.material;
        if (env.fog && m.fog && m.rim == vec3(0) && b.known() && b.DistanceFrom(v.position) > env.fogEnd)
            continue;
        (m.transparent() ? v.blended : v.opaque).push_back({static_cast<uint32_t>(i), mesh});
    }
    const vec3 eye = v.position;
    std::stable_sort(v.blended.begin(), v.blended.end(), [&f, eye](const PassDraw& a, const PassDraw& b) {
        return glm::length(vec3(f.meshes[a.index].model[3]) - eye) >
               glm::length(vec3(f.meshes[b.index].model[3]) - eye);
    });
}

int RenderSystem::ShadowSize(const RenderQuality& q) const {
    // The lowered step keeps the same ground under half the texels across.
    return q.shadows >= 2 ? shadowMapSize_ : q.shadows == 1 ? shadowMapSize_ / 2 : 0;
}

void RenderSystem::FitShadow(FrameData& f, const CameraView& v) const {
    // The sun's orthographic view around what the first camera sees nearby, snapped to whole
    // shadow texels so edges do not crawl as the camera moves.
    ShadowPass& s = f.shadow;
    s.size = ShadowSize(f.quality);
    const vec3 L = glm::normalize(f.environment.lightDirection);
    const mat4 camWorld = glm::inverse(v.view);
    const vec3 forward = -vec3(camWorld[2]);
    constexpr float radius = 22, depth = 80;
    const vec3 centre = v.position + forward * (radius * 0.8f);
    const vec3 up = std::abs(L.y) > 0.99f ? vec3(0, 0, 1) : vec3(0, 1, 0);
    const mat4 lightView = glm::lookAt(vec3(0), L, up);
    vec3 c = vec3(lightView * vec4(centre, 1));
    const float texel = 2 * radius / static_cast<float>(s.size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    s.viewProjection =
        glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - depth, -c.z + depth) *
        lightView;
    // Casters: the opaque lit meshes of the first view's layers (a weapon on its own layer casts
    // none) inside the sun's view, each as detailed as the camera sees it; one smaller than a
    // texel or than a pixel on screen leaves no mark.
    s.casters.clear();
    const float perMetre = PixelsPerMetre(f, v);
    for (size_t i = 0; i < f.meshes.size(); ++i) {
        const MeshDraw& d = f.meshes[i];
        if (d.material->transparent() || !d.material->lit || !v.Draws(d)) continue;
        if (const Bounds b{d.centre, d.extent}; b.known()) {
            const vec3 p = vec3(lightView * vec4(b.centre, 1));
            const float r = b.radius();
            if (std::abs(p.x - c.x) > radius + r || std::abs(p.y - c.y) > radius + r ||
                std::abs(p.z - c.z) > depth + r || 2 * r < texel)
                continue;
        }
        // What a far version leaves out within the shadow filter's reach (four taps of 2 x 2
        // texels blur each edge over about two texels) the shadow map cannot show either.
        if (const Mesh* mesh = DetailFor(d, f.environment, v.position, perMetre, 2 * texel))
            s.casters.push_back({static_cast<uint32_t>(i), mesh});
    }
}

void RenderSystem::Render() {
    // A back end that draws nothing needs nothing gathered (headless runs, tests, benchmarks).
    if (!renderer_->draws()) {
        if (overlayPass_) overlayPass_();  // at its place in the frame, with nothing under it
        return;
    }
    Collect(frame_);
    overlay_.Clear();  // the UI system submits a fresh overlay every frame
    // A presentation that put a scene of its own in place of the live one has it culled from its
    // own cameras, and the shadow fitted round what they see.
    if (presenter_ && presenter_(frame_)) {
        for (CameraView& v : frame_.views)
            Cull(frame_, v);
        frame_.shadow = {};
        if (!frame_.views.empty() && shadowMapSize_ > 0) FitShadow(frame_, frame_.views.front());
    }
    renderer_->Draw(frame_);
    if (overlayPass_) overlayPass_();
}

void RenderSystem::Redraw() {
    if (!renderer_->draws()) return;
    // No Layout phase ran: the screens stay as they were last laid out.
    QuadList ui = std::move(frame_.overlay);
    overlay_ = std::move(ui);
    Collect(frame_);
    overlay_.Clear();
    renderer_->Draw(frame_);
    if (overlayPass_) overlayPass_();
}

void RenderSystem::ReleaseHeldBatches() {
    batches_.Release([this](const Mesh* m) { renderer_->Forget(m); });
}

void RenderSystem::Present() {
    if (window_) window_->SwapBuffers();
}

std::string RenderSystem::WriteScreenshotPixels(int& w, int& h, std::vector<uint8_t>& pixels) {
    if (!window_) return "cannot write a screenshot without a window (the null renderer draws no pixels)";
    renderer_->Draw(frame_);  // the presented buffer is gone after the swap: draw the frame again
    if (overlayPass_) overlayPass_();
    if (!renderer_->ReadPixels(w, h, pixels)) return "cannot read back the frame from the GL back end";
    return {};
}

std::string RenderSystem::WriteScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    std::string err = WriteScreenshotPixels(w, h, pixels);
    // On failure the error text is passed on and no file is written.
    return err.empty() ? WritePng(path, w, h, pixels) : err;
}

}  // namespace engine
