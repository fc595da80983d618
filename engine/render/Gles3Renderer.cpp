// The GLES 3.0 back end (the same GL as WebGL 2): flat-shaded lit meshes with distance fog over a
// sky gradient, inverted-hull outlines, then blended particles, lines and sprites, then the UI.
// The scene goes into a multisampled framebuffer of our own when the frame asks for samples, and is
// resolved into the screen before the UI: the UI's text is already smooth, and GLES 3.0 reads no
// pixels from a multisampled framebuffer, so the screen a read-back sees is always resolved.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/render/DriverAllocations.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// The GL copy of one Mesh. The version is that of the Mesh when it was last uploaded, and count is
// in vertices, as glDrawArrays takes it.
struct GpuMesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    uint32_t version = 0;
};

// The GL copy of one Texture. Its size starts at 0, which no accepted texture has, so the first
// bind uploads even when the texture's version is 0.
struct GpuTexture {
    GLuint id = 0;
    uint32_t version = 0;
    int width = 0, height = 0;
};

// Owns its GL objects and caches them between frames. Init has to succeed before Draw, and the
// context has to be current for each call that reaches GL, the destructor included.
class Gles3Renderer final : public Renderer {
  public:
    // Stops at the first program that fails, with LinkGlProgram's message in error. Whatever was
    // made by then is left to the destructor, which can run at any stage because GL ignores
    // deleting the name 0.
    bool Init(std::string& error) {
        mesh_ = LinkGlProgram(kMeshVertex, kMeshFragment, error);
        if (!mesh_) return false;
        sky_ = LinkGlProgram(kSkyVertex, kSkyFragment, error);
        if (!sky_) return false;
        quad_ = LinkGlProgram(kQuadVertex, kQuadFragment, error);
        if (!quad_) return false;
        // Sharing the mesh vertex shader gives the shadow the same skinning and placement as the
        // visible mesh.
        depth_ = LinkGlProgram(kMeshVertex, kDepthFragment, error);
        if (!depth_) return false;
        vignette_ = LinkGlProgram(kSkyVertex, kVignetteFragment, error);
        if (!vignette_) return false;
        // The sun's shadow map: 16-bit depth at the size each frame asks for (1024 x 1024 is
        // 2 MB), compared in hardware so each tap filters 2 x 2.
        glGenTextures(1, &shadowTex_);
        // SizeShadowMap and the parameter calls act on the texture bound to the active unit, so
        // the bind has to come first.
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        SizeShadowMap(1024);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        // The framebuffer has a depth attachment and no colour, so drawing and reading colour are
        // switched off before its completeness is checked.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        // An incomplete framebuffer does not fail Init: Draw then skips the shadow pass and the
        // meshes are lit without shadows.
        shadowOk_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGenVertexArrays(1, &quadVao_);
        glGenBuffers(1, &quadVbo_);
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        // The attribute pointers are recorded in quadVao_ together with the buffer bound now.
        // DrawQuads can therefore refill quadVbo_ each time without describing the layout again.
        const GLsizei stride = sizeof(QuadVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(QuadVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(QuadVertex, color)));
        // The sky and vignette triangles are built from gl_VertexID and read no attributes, so
        // they draw with a vertex array that has none enabled.
        glGenVertexArrays(1, &emptyVao_);
        glBindVertexArray(0);
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
        // Stands in wherever a texture is missing or unusable: multiplying by white leaves the
        // other colours as they are.
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return true;
    }

    // Also cleans up after an Init that stopped halfway. The caches own their GL names, while the
    // Mesh and Texture keys are just addresses and are not touched.
    ~Gles3Renderer() override {
        DriverAllocations driver;
        for (auto& [m, g] : meshes_) {
            glDeleteBuffers(1, &g.vbo);
            glDeleteVertexArrays(1, &g.vao);
        }
        for (auto& [t, g] : textures_)
            glDeleteTextures(1, &g.id);
        glDeleteTextures(1, &white_);
        glDeleteBuffers(1, &quadVbo_);
        glDeleteVertexArrays(1, &quadVao_);
        glDeleteVertexArrays(1, &emptyVao_);
        glDeleteProgram(mesh_);
        glDeleteProgram(sky_);
        glDeleteProgram(quad_);
        glDeleteProgram(depth_);
        glDeleteProgram(vignette_);
        glDeleteFramebuffers(1, &shadowFbo_);
        glDeleteTextures(1, &shadowTex_);
        FreeMultisample();
    }

    const char* name() const override { return "gles3"; }
    int lastDrawCalls() const override { return drawCalls_; }
    int lastSamples() const override { return samples_; }

    // Runs one frame in a fixed order: sizes and sample count, clearing, the shadow map, the views
    // in list order, the vignette, the resolve, and last the overlay. The shadow map has to
    // precede the views that sample it, and the overlay has to follow the resolve, which would
    // otherwise overwrite it.
    void Draw(const FrameData& frame) override {
        DriverAllocations driver;
        drawCalls_ = 0;
        width_ = std::max(frame.width, 1);
        height_ = std::max(frame.height, 1);
        // Without a surface size of its own the frame is drawn at its logical size. With a width
        // of 400 and a surface width of 800, one interface pixel covers two framebuffer pixels
        // across.
        surfaceW_ = frame.surfaceWidth > 0 ? frame.surfaceWidth : width_;
        surfaceH_ = frame.surfaceHeight > 0 ? frame.surfaceHeight : height_;
        // A frame with no views is interface only and goes straight to the screen, so it needs no
        // multisampled framebuffer.
        samples_ = frame.views.empty() ? 0 : PrepareMultisample(frame.quality.msaaSamples);
        sceneFbo_ = samples_ > 0 ? msaaFbo_ : 0;
        // The screen is cleared even when the resolve covers it: a tiled GPU then need not load it.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, surfaceW_, surfaceH_);
        // glClear obeys the write masks, so they are opened before the first clear.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.05f, 0.05f, 0.06f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Set again by DrawShadowMap when it runs. Resetting it each frame keeps the mesh shader
        // from sampling a map left from an earlier frame.
        shadowOn_ = false;
        if (!frame.views.empty() && shadowOk_ && frame.shadow.size > 0) DrawShadowMap(frame);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        // The shadow pass leaves the viewport at the shadow map's size, so the surface's size is
        // set again here.
        glViewport(0, 0, surfaceW_, surfaceH_);
        if (sceneFbo_) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const CameraView& v : frame.views)
            DrawView(frame, v);
        if (!frame.views.empty() && frame.environment.vignette) DrawVignette();
        if (sceneFbo_) Resolve();
        DrawOverlay(frame.overlay);
    }

    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& out) override {
        // The screen: the scene was resolved into it before the UI.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        width = surfaceW_;
        height = surfaceH_;
        // Pixels are read into a separate buffer, so out keeps its old contents when the read
        // fails. The width and height are already written by then.
        std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        if (glGetError() != GL_NO_ERROR) return false;
        out.resize(raw.size());
        const size_t row = static_cast<size_t>(width) * 4;
        // For a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row
        // 0.
        for (int y = 0; y < height; ++y)  // GL rows run bottom up, PNG rows top down
            std::copy_n(&raw[static_cast<size_t>(height - 1 - y) * row], row,
                        &out[static_cast<size_t>(y) * row]);
        for (size_t i = 3; i < out.size(); i += 4)
            out[i] = 255;  // the picture, not the blend leftovers
        return true;
    }

  private:
    // The multisampled framebuffer for `wanted` samples at the surface's size, (re)made when either
    // changes; the samples it has, or 0 when the frame is drawn straight into the screen (none
    // wanted, or the GPU refuses the framebuffer, which then is not asked for again).
    int PrepareMultisample(int wanted) {
        // The clamped count is what gets compared with the stored one, so asking for 8 where the
        // GPU allows 4 reuses the 4-sample framebuffer instead of rebuilding it each frame.
        const int samples = std::min(wanted, static_cast<int>(maxSamples_));
        if (samples < 2 || msaaBroken_) return 0;
        if (msaaFbo_ && msaaSamples_ == samples && msaaW_ == surfaceW_ && msaaH_ == surfaceH_)
            return msaaSamples_;
        FreeMultisample();
        glGenFramebuffers(1, &msaaFbo_);
        glGenRenderbuffers(2, msaaRb_);
        // A resolving blit needs the screen's very format: RGB where the screen has no alpha (WebGL 2
        // without alpha), RGBA elsewhere.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint alphaBits = 0;
        // The alpha bits belong to the framebuffer bound at the time of the query, so the screen
        // must be bound before asking.
        glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaRb_[0]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, alphaBits > 0 ? GL_RGBA8 : GL_RGB8,
                                         surfaceW_, surfaceH_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaRb_[1]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, surfaceW_,
                                         surfaceH_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaRb_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaRb_[1]);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The half-made objects are freed at once, and the flag makes later frames return 0 at the
        // top without trying again.
        if (!complete) {
            FreeMultisample();
            msaaBroken_ = true;
            return 0;
        }
        msaaSamples_ = samples;
        msaaW_ = surfaceW_;
        msaaH_ = surfaceH_;
        // A new framebuffer may resolve differently from the last one, so Resolve has to test its
        // first blit afresh.
        msaaChecked_ = false;
        return samples;
    }

    // Zeroing the names lets this run before anything was made, or twice in a row. A zero msaaFbo_
    // also makes PrepareMultisample rebuild, whatever size is still stored.
    void FreeMultisample() {
        if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
        if (msaaRb_[0]) glDeleteRenderbuffers(2, msaaRb_);
        msaaFbo_ = msaaRb_[0] = msaaRb_[1] = 0;
        msaaSamples_ = 0;
    }

    // Averages the samples into the screen, then drops them: a tiled GPU need not write them out.
    void Resolve() {
        // Reading and drawing are bound apart because the blit copies from one to the other. Both
        // rectangles have the same size, as a multisample resolve requires.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Drains errors raised by earlier calls, so that the query after the blit reports on the
        // blit itself.
        while (!msaaChecked_ && glGetError() != GL_NO_ERROR) {
        }
        glBlitFramebuffer(0, 0, surfaceW_, surfaceH_, 0, 0, surfaceW_, surfaceH_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        // Asked once per framebuffer (an error query stalls a browser's GPU process): a screen the
        // GPU will not resolve into gets the scene drawn straight into it from the next frame on.
        if (!msaaChecked_) {
            msaaChecked_ = true;
            if (glGetError() != GL_NO_ERROR) msaaBroken_ = true;
        }
        const GLenum dropped[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, dropped);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Every draw of this class goes through here, which keeps lastDrawCalls right. A new pass
    // should use it too.
    void Issue(GLenum mode, GLint first, GLsizei count) {
        glDrawArrays(mode, first, count);
        ++drawCalls_;
    }

    // Looks a uniform up once for each program and name, since the same name can have a different
    // location in another program. A location of -1, for a uniform the linker dropped, is cached
    // as well, and GL ignores writes to it.
    GLint U(GLuint program, const char* name) {
        auto key = std::make_pair(program, std::string(name));
        auto it = uniforms_.find(key);
        if (it != uniforms_.end()) return it->second;
        GLint loc = glGetUniformLocation(program, name);
        uniforms_[key] = loc;
        return loc;
    }

    // Returns the GL copy of a mesh, building or refreshing it when the version differs. Meshes
    // are recognised by address, so a changed mesh needs a new version to be uploaded again. The
    // returned reference outlives later insertions, because an unordered_map does not move its
    // elements when it grows.
    const GpuMesh& Upload(const Mesh& m) {
        GpuMesh& g = meshes_[&m];
        if (g.vao && g.version == m.version) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
        }
        // pos 3, normal 3, smooth normal 3, colour 4, uv 2, joints 4, weights 4
        constexpr size_t kFloats = 23;
        std::vector<float> data;
        data.reserve(m.positions.size() * kFloats);
        const bool skinned = m.skinned() && m.weights.size() == m.positions.size();
        // Shorter attribute arrays are filled with defaults: an upward normal, the plain normal in
        // place of the smooth one, white, and a zero uv. Each vertex therefore always has its 23
        // floats.
        for (size_t i = 0; i < m.positions.size(); ++i) {
            vec3 n = i < m.normals.size() ? m.normals[i] : vec3(0, 1, 0);
            vec3 s = i < m.smoothNormals.size() ? m.smoothNormals[i] : n;
            vec4 c = i < m.colors.size() ? m.colors[i] : vec4(1);
            vec2 uv = i < m.uvs.size() ? m.uvs[i] : vec2(0);
            vec4 j = skinned ? vec4(m.joints[i]) : vec4(0);
            // Full weight on joint 0 is a usable default: a mesh without skin weights that is
            // drawn with joints follows the first one rigidly.
            vec4 w = skinned ? m.weights[i] : vec4(1, 0, 0, 0);
            data.insert(data.end(), {m.positions[i].x,
                                     m.positions[i].y,
                                     m.positions[i].z,
                                     n.x,
                                     n.y,
                                     n.z,
                                     s.x,
                                     s.y,
                                     s.z,
                                     c.r,
                                     c.g,
                                     c.b,
                                     c.a,
                                     uv.x,
                                     uv.y,
                                     j.x,
                                     j.y,
                                     j.z,
                                     j.w,
                                     w.x,
                                     w.y,
                                     w.z,
                                     w.w});
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = kFloats * sizeof(float);
        // The order matches locations 0 to 6 in kMeshVertex, and the sizes add up to kFloats. The
        // uv, for example, starts after 3 + 3 + 3 + 4 = 13 floats, at byte 52 of a 92-byte vertex.
        const GLint sizes[] = {3, 3, 3, 4, 2, 4, 4};
        size_t offset = 0;
        for (GLuint a = 0; a < 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(offset * sizeof(float))));
            offset += static_cast<size_t>(sizes[a]);
        }
        glBindVertexArray(0);
        // There is no index buffer: each run of three positions is one triangle.
        g.count = static_cast<GLsizei>(m.positions.size());
        g.version = m.version;
        return g;
    }

    // Binds to unit 0, uploading first when the version or size has changed. A null texture, an
    // empty size or too few pixels gets the white one; a 2 x 2 image needs at least 16 bytes.
    void BindTexture(const Texture* t) {
        glActiveTexture(GL_TEXTURE0);
        if (!t || t->width <= 0 || t->height <= 0 ||
            t->pixels.size() < static_cast<size_t>(t->width) * t->height * 4) {
            glBindTexture(GL_TEXTURE_2D, white_);
            return;
        }
        GpuTexture& g = textures_[t];
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        if (g.version != t->version || g.width != t->width || g.height != t->height) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t->pixels.data());
            // Mipmaps keep text and icons smooth when the canvas scales them down.
            if (t->filterLinear) glGenerateMipmap(GL_TEXTURE_2D);
            // The mipmap filter goes with the mipmaps made just above. A nearest-filtered texture
            // has only its base level and would be incomplete with a mipmap filter.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            t->filterLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->filterLinear ? GL_LINEAR : GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            g.version = t->version;
            g.width = t->width;
            g.height = t->height;
        }
    }

    // Expects shadowTex_ to be bound on the active unit. The texture keeps its name when its
    // storage is replaced, so it stays attached to shadowFbo_.
    void SizeShadowMap(int size) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        shadowSize_ = size;
    }

    // Renders the casters' depth as the sun sees it, and stores the matrix and texel size that
    // SetMeshFrameUniforms later hands to the mesh shader. It runs once a frame and all views
    // share the result.
    void DrawShadowMap(const FrameData& f) {
        if (f.shadow.size != shadowSize_) {
            // On the map's own unit: left on unit 0, it would meet the materials' colour samplers
            // in the next untextured draw (a sampler type mismatch in WebGL).
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadowTex_);
            SizeShadowMap(f.shadow.size);
            glActiveTexture(GL_TEXTURE0);
        }
        shadowMat_ = f.shadow.viewProjection;
        // The step between neighbouring depth samples in texture coordinates, 1/2048 for a map of
        // 2048. The mesh shader spreads its taps by 0.75 of it, so it has to follow each resize.
        shadowTexel_ = 1.0f / static_cast<float>(shadowSize_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadowSize_, shadowSize_);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);  // open and one-sided shapes cast too
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the sun, more on steep slopes, so that lit surfaces do
        // not shadow themselves.
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(depth_);
        glUniformMatrix4fv(U(depth_, "uViewProj"), 1, GL_FALSE, &shadowMat_[0][0]);
        glUniform1f(U(depth_, "uOutline"), 0.0f);
        for (const PassDraw& d : f.shadow.casters)
            DrawDepth(f, f.meshes[d.index], *d.mesh);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        shadowOn_ = true;
    }

    // Like DrawMesh without the material: it needs depth_ in use with its view matrix set, as
    // DrawShadowMap leaves it.
    void DrawDepth(const FrameData& f, const MeshDraw& d, const Mesh& mesh) {
        const GpuMesh& g = Upload(mesh);
        // Joints are used only when the whole range lies in the frame's list. A first joint of 40
        // with a count of 20 and a list of 50 fails, since 60 > 50, and the mesh is placed by its
        // model matrix instead.
        const bool skinned = d.jointCount > 0 && d.jointFirst + d.jointCount <= f.joints.size();
        glUniform1i(U(depth_, "uSkinned"), skinned ? 1 : 0);
        if (skinned)
            glUniformMatrix4fv(U(depth_, "uJoints[0]"),
                               static_cast<GLsizei>(std::min<size_t>(d.jointCount, kMaxSkinJoints)), GL_FALSE,
                               &f.joints[d.jointFirst][0][0]);
        glUniformMatrix4fv(U(depth_, "uModel"), 1, GL_FALSE, &d.model[0][0]);
        glBindVertexArray(g.vao);
        Issue(GL_TRIANGLES, 0, g.count);
    }

    void DrawVignette() {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // The second pair of factors keeps the alpha already in the framebuffer, so darkening the
        // corners changes colour alone.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glUseProgram(vignette_);
        glUniform1f(U(vignette_, "uAspect"), static_cast<float>(width_) / static_cast<float>(height_));
        glBindVertexArray(emptyVao_);
        Issue(GL_TRIANGLES, 0, 3);
    }

    // Fills the view before any mesh. With depth writes off, the cleared depth stays at its
    // farthest value and the meshes then cover the sky wherever they are. The depth test is left
    // off, and DrawView turns it on again.
    void DrawSky(const FrameData& f, const CameraView& v) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glUseProgram(sky_);
        mat4 inv = glm::inverse(v.projection * v.view);
        glUniformMatrix4fv(U(sky_, "uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
        glUniform3fv(U(sky_, "uCamPos"), 1, &v.position[0]);
        glUniform3fv(U(sky_, "uTop"), 1, &f.environment.skyTop[0]);
        glUniform3fv(U(sky_, "uHorizon"), 1, &f.environment.skyHorizon[0]);
        glUniform3fv(U(sky_, "uGround"), 1, &f.environment.ground[0]);
        // The light direction points away from the sun, so it is negated, and normalised because
        // the sky shader compares its dot product with fixed thresholds.
        const vec3 sunDir = -glm::normalize(f.environment.lightDirection);
        glUniform3fv(U(sky_, "uSunDir"), 1, &sunDir[0]);
        // Capping at 1 first keeps a strong light from washing out the warm tint: (2, 1.5, 1)
        // becomes (1, 0.95, 0.85).
        const vec3 sunColor = glm::min(f.environment.lightColor, vec3(1)) * vec3(1, 0.95f, 0.85f);
        glUniform3fv(U(sky_, "uSunColor"), 1, &sunColor[0]);
        glBindVertexArray(emptyVao_);
        Issue(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    // Sets what stays the same for a whole view. A program keeps its uniforms, so DrawMesh adds
    // just the per-object ones, and it relies on this call having put mesh_ in use.
    void SetMeshFrameUniforms(const FrameData& f, const CameraView& v) {
        const Environment& e = f.environment;
        glUseProgram(mesh_);
        mat4 vp = v.projection * v.view;
        glUniformMatrix4fv(U(mesh_, "uViewProj"), 1, GL_FALSE, &vp[0][0]);
        glUniform3fv(U(mesh_, "uCamPos"), 1, &v.position[0]);
        glUniform3fv(U(mesh_, "uLightDir"), 1, &e.lightDirection[0]);
        glUniform3fv(U(mesh_, "uLightColor"), 1, &e.lightColor[0]);
        glUniform3fv(U(mesh_, "uAmbient"), 1, &e.ambient[0]);
        glUniform3fv(U(mesh_, "uFogColor"), 1, &e.fogColor[0]);
        glUniform2f(U(mesh_, "uFogRange"), e.fogStart, e.fogEnd);
        glUniform1i(U(mesh_, "uFogOn"), e.fog ? 1 : 0);
        // Material textures use unit 0 and the shadow map unit 1. They stay apart because GL does
        // not let samplers of different types share a unit in one draw.
        glUniform1i(U(mesh_, "uTex"), 0);
        glUniform1i(U(mesh_, "uShadow"), 1);
        glUniform1i(U(mesh_, "uShadowOn"), shadowOn_ ? 1 : 0);
        glUniformMatrix4fv(U(mesh_, "uShadowMat"), 1, GL_FALSE, &shadowMat_[0][0]);
        glUniform1f(U(mesh_, "uShadowTexel"), shadowTexel_);
        // Sky and ground colours as tints of the ambient light, normalised so ambient keeps its level.
        auto tint = [](vec3 c) { return c / std::max((c.r + c.g + c.b) / 3.0f, 0.05f); };
        // A sky of (0.3, 0.6, 0.9) averages 0.6, so its tint is (0.5, 1, 1.5), and mixing 35
        // percent of that into white gives (0.825, 1, 1.175). The 0.05 floor avoids dividing by
        // zero for a black colour. The ground's extra 0.8 makes light from below dimmer.
        const vec3 sky = glm::mix(vec3(1), tint(e.skyTop), 0.35f),
                   ground = glm::mix(vec3(1), tint(e.ground), 0.5f) * 0.8f;
        glUniform3fv(U(mesh_, "uSkyAmbient"), 1, &sky[0]);
        glUniform3fv(U(mesh_, "uGroundAmbient"), 1, &ground[0]);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        // BindTexture and the uploads expect unit 0 to be the active one afterwards.
        glActiveTexture(GL_TEXTURE0);
    }

    // Draws one mesh as its body or, with outline set, as its hull: the flat outline colour
    // without texture, lighting, emission or rim. Fog still follows the material, so an outline
    // fades together with its body. Depth, blend and culling state are the caller's to set.
    void DrawMesh(const FrameData& f, const MeshDraw& d, const Mesh& mesh, bool outline) {
        const Material& m = *d.material;
        const GpuMesh& g = Upload(mesh);
        const bool skinned = d.jointCount > 0 && d.jointFirst + d.jointCount <= f.joints.size();
        glUniform1i(U(mesh_, "uSkinned"), skinned ? 1 : 0);
        if (skinned)
            glUniformMatrix4fv(U(mesh_, "uJoints[0]"),
                               static_cast<GLsizei>(std::min<size_t>(d.jointCount, kMaxSkinJoints)), GL_FALSE,
                               &f.joints[d.jointFirst][0][0]);
        const bool textured = m.texture && !outline;
        glUniform1i(U(mesh_, "uTextured"), textured ? 1 : 0);
        if (textured) BindTexture(m.texture);
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling:
        // a scale of (2, 1, 1) multiplies normals by (0.5, 1, 1). Skinned meshes ignore it and use
        // the blended joint matrix.
        glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix4fv(U(mesh_, "uModel"), 1, GL_FALSE, &d.model[0][0]);
        glUniformMatrix3fv(U(mesh_, "uNormalMat"), 1, GL_FALSE, &normalMat[0][0]);
        vec4 c = outline ? m.outlineColor.ToVec4() : m.color.ToVec4();
        glUniform4fv(U(mesh_, "uColor"), 1, &c[0]);
        glUniform1i(U(mesh_, "uLit"), !outline && m.lit ? 1 : 0);
        glUniform1i(U(mesh_, "uFog"), m.fog ? 1 : 0);
        vec3 em = outline ? vec3(0) : m.emission;
        glUniform3fv(U(mesh_, "uEmission"), 1, &em[0]);
        const bool rim = !outline && (m.rim.r > 0 || m.rim.g > 0 || m.rim.b > 0);
        glUniform3fv(U(mesh_, "uRim"), 1, &m.rim[0]);
        // The shader skips the rim when the power is 0, so a black rim colour costs nothing there.
        glUniform1f(U(mesh_, "uRimPower"), rim ? m.rimPower : 0.0f);
        // The shader adds this after the model matrix, so the width is in world units and does not
        // grow with the model's scale.
        glUniform1f(U(mesh_, "uOutline"), outline ? m.outlineWidth : 0.0f);
        glBindVertexArray(g.vao);
        Issue(GL_TRIANGLES, 0, g.count);
    }

    // Draws one camera's picture over what is already in the target: background, opaque bodies,
    // their outlines, blended meshes, then transparent quads. Things that mix with the background
    // have to come after the opaque ones, whose colours they blend with and whose depth hides
    // them.
    void DrawView(const FrameData& f, const CameraView& v) {
        if (v.clear == 1) {  // solid colour
            glClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // Depth is cleared for each view, so a later view lies over an earlier one. A clear
            // value other than 0 or 1 keeps the colour already there.
            glClear(GL_DEPTH_BUFFER_BIT);
            if (v.clear == 0) DrawSky(f, v);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        SetMeshFrameUniforms(f, v);
        for (const PassDraw& d : v.opaque)
            DrawMesh(f, f.meshes[d.index], *d.mesh, false);
        // Outlines: the back faces of a hull pushed out along the smooth normals.
        glCullFace(GL_FRONT);
        // The bodies are already in the depth buffer, so the part of a hull behind its own body is
        // hidden and just the border shows.
        for (const PassDraw& d : v.opaque)
            if (f.meshes[d.index].material->outline) DrawMesh(f, f.meshes[d.index], *d.mesh, true);
        glCullFace(GL_BACK);
        glEnable(GL_BLEND);
        // Alpha gets its own factors so that coverage adds up: 0.5 drawn over 1 stays 1, where the
        // colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (!v.blended.empty()) {
            // Blended meshes are tested against depth but do not write it, so one does not cut out
            // another drawn behind it later. They appear in list order and get no outline.
            glDepthMask(GL_FALSE);
            for (const PassDraw& d : v.blended)
                DrawMesh(f, f.meshes[d.index], *d.mesh, false);
        }
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        DrawQuads(v.transparent, v.projection * v.view);
        // The next view's depth clear obeys this mask and would do nothing if it stayed off.
        glDepthMask(GL_TRUE);
    }

    // Draws the interface over the finished picture. The projection puts (0, 0) at the bottom left
    // and works in logical pixels, while the viewport stretches it over the whole surface.
    void DrawOverlay(const QuadList& overlay) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        mat4 ortho = glm::ortho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1000.0f,
                                1000.0f);
        DrawQuads(overlay, ortho);
    }

    // Uploads the whole list once and draws each batch as a range of it, in order, so later quads
    // lie over earlier ones. The caller sets depth and culling, and has to leave normal alpha
    // blending on.
    void DrawQuads(const QuadList& q, const mat4& mvp) {
        if (q.vertices.empty()) return;
        glUseProgram(quad_);
        glUniformMatrix4fv(U(quad_, "uMvp"), 1, GL_FALSE, &mvp[0][0]);
        glUniform1i(U(quad_, "uTex"), 0);
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.vertices.size() * sizeof(QuadVertex)),
                     q.vertices.data(), GL_STREAM_DRAW);
        // Holds the blend mode GL is in, starting from the one the callers set, so the state
        // changes only between batches that differ.
        BlendMode blend = BlendMode::Alpha;
        for (const QuadBatch& b : q.batches) {
            if (b.blend != blend) {
                blend = b.blend;
                // Light adds colour times its alpha and leaves the frame's alpha alone.
                if (blend == BlendMode::Additive)
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            BindTexture(b.texture);
            Issue(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        }
        // Puts back the alpha blending that was on at entry, in case the last batch was additive.
        if (blend != BlendMode::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(0);
    }

    GLuint mesh_ = 0, sky_ = 0, quad_ = 0, depth_ = 0, vignette_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    // shadowOk_ is settled once in Init, while shadowOn_ tells whether the current frame has drawn
    // its map.
    bool shadowOk_ = false, shadowOn_ = false;
    mat4 shadowMat_{1};
    float shadowTexel_ = 1.0f / 1024;
    int shadowSize_ = 0;
    int drawCalls_ = 0;
    GLint maxSamples_ = 0;
    // sceneFbo_ is a borrowed name, either msaaFbo_ or 0 for the screen, so it is never deleted
    // itself.
    GLuint msaaFbo_ = 0, msaaRb_[2] = {0, 0}, sceneFbo_ = 0;
    int msaaSamples_ = 0, msaaW_ = 0, msaaH_ = 0, samples_ = 0;
    // msaaBroken_ stays set for the renderer's life once a framebuffer or resolve fails.
    // msaaChecked_ concerns the current framebuffer alone.
    bool msaaBroken_ = false, msaaChecked_ = false;
    GLuint quadVao_ = 0, quadVbo_ = 0, emptyVao_ = 0, white_ = 0;
    int width_ = 1, height_ = 1;       // the screen the game sees: UI pixels and aspect
    int surfaceW_ = 1, surfaceH_ = 1;  // the framebuffer: viewport and read-back
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    struct PairHash {
        size_t operator()(const std::pair<GLuint, std::string>& p) const {
            // The program name is mixed in so that one uniform name used in several programs does
            // not always land on the same hash.
            return std::hash<std::string>()(p.second) ^ (static_cast<size_t>(p.first) << 1);
        }
    };
    std::unordered_map<std::pair<GLuint, std::string>, GLint, PairHash> uniforms_;
};

}  // namespace

// Hands over a ready renderer, or null with the reason in error. On failure the half-built object
// is destroyed on return, which frees the programs already linked, so the context must still be
// current.
std::unique_ptr<Renderer> MakeGles3Renderer(std::string& error) {
    auto r = std::make_unique<Gles3Renderer>();
    DriverAllocations driver;
    if (!r->Init(error)) return nullptr;
    return r;
}

}  // namespace engine
