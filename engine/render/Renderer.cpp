/*
 * Builds the vertex lists a frame is made of, tallies what drawing that frame costs, and turns
 * pixels into a PNG. Quads become plain triangles grouped into batches, and the tally later reads
 * those same batches, one draw call per batch. The tally works from the frame's data alone, so it
 * needs no graphics context and must follow the same conditions as the back end that draws.
 */
#include "engine/render/Renderer.h"

#ifndef __EMSCRIPTEN__
#include <stb_image_write.h>
#endif

#include <string>

#include "engine/core/FileIo.h"

namespace engine {

void QuadList::AddQuad(const vec3 corners[4], vec4 uv, vec4 color, const Texture* texture, BlendMode blend) {
    const vec4 colors[4] = {color, color, color, color};
    AddQuad(corners, uv, colors, texture, blend);
}

void QuadList::AddQuad(const vec3 corners[4], vec4 uv, const vec4 colors[4], const Texture* texture,
                       BlendMode blend) {
    // Compares with the last batch alone, so drawing order survives: textures A, B, A give three
    // batches, not two.
    if (batches.empty() || batches.back().texture != texture || batches.back().blend != blend)
        batches.push_back({texture, static_cast<uint32_t>(vertices.size()), 0, blend});
    const vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    // There is no index list: corners 0 and 2 are stored twice, so a quad takes six vertices.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices.push_back({corners[i], uvs[i], colors[i]});
    batches.back().count += 6;
}

// Sizes, quality and environment keep their old values, so whoever refills the frame must set
// them.
void FrameData::Clear() {
    meshes.clear();
    joints.clear();
    views.clear();
    shadow.size = 0;
    shadow.casters.clear();
    overlay.Clear();
    overlayAlpha = 1;
    cover.Clear();
}

FrameCost CountFrame(const FrameData& f) {
    FrameCost c;
    auto quads = [&c](const QuadList& q) {
        c.drawCalls += q.batches.size();
        c.triangles += q.vertices.size() / 3;
    };
    // Casters left in the list count for nothing while the size is 0.
    if (f.shadow.size > 0)
        for (const PassDraw& d : f.shadow.casters)
            ++c.shadowDraws, c.shadowTriangles += d.mesh->triangleCount();
    for (const CameraView& v : f.views) {
        if (v.clear == 0) ++c.drawCalls, ++c.triangles;  // the sky
        for (const PassDraw& d : v.opaque) {
            const size_t tris = d.mesh->triangleCount();
            ++c.meshDraws, ++c.drawCalls, c.triangles += tris;
            // The outline hull draws the same mesh again: a 100-triangle mesh costs two calls and
            // 200 triangles.
            if (f.meshes[d.index].material->outline) ++c.drawCalls, c.triangles += tris;
        }
        for (const PassDraw& d : v.blended)
            ++c.meshDraws, ++c.drawCalls, c.triangles += d.mesh->triangleCount();
        quads(v.transparent);
    }
    if (!f.views.empty() && f.environment.vignette) ++c.drawCalls, ++c.triangles;
    if (f.overlayAlpha > 0) quads(f.overlay);
    quads(f.cover);
    // Shadow draws join the total here, while their triangles stay apart in shadowTriangles.
    c.drawCalls += c.shadowDraws;
    return c;
}

namespace {

class NullRenderer final : public Renderer {
  public:
    void Draw(const FrameData&) override {}
    bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
    const char* name() const override { return "null"; }
    bool draws() const override { return false; }
};

}  // namespace

std::unique_ptr<Renderer> MakeNullRenderer() {
    return std::make_unique<NullRenderer>();
}

std::string WritePng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& rgbaTopDown) {
    // The cast comes first so that the product is computed in size_t, not int; a 2 by 2 picture
    // needs 16 bytes.
    if (width <= 0 || height <= 0 || rgbaTopDown.size() < static_cast<size_t>(width) * height * 4)
        return path + ": no pixels to write";
#ifdef __EMSCRIPTEN__
    // The page has no files to write; the browser takes its own screenshots.
    return path + ": the web build writes no PNG files";
#else
    // Encoded in memory and written through the engine's file writer, which refuses anything
    // but a regular file in the picture's place.
    std::string png;
    // Captures nothing, so it converts to the plain function pointer stb expects; the string
    // arrives through `out`.
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgbaTopDown.data(), width * 4))
        return path + ": cannot encode the PNG";
    std::string error;
    if (!FileIo::Write(path, png, &error)) return error + " (check that the folder exists and is writable)";
    return {};
#endif
}

}  // namespace engine
