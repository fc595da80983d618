/*
 * Renders ImGui's draw lists through GLES 3 with one shader program and one vertex array, whose
 * buffers are refilled for every list. Create links the program, records the vertex layout and
 * uploads the font atlas of the current ImGui context, so that context must exist and have its
 * fonts first. Draw brackets its work with a SavedState, which reads bindings, blend factors,
 * viewport and switches on construction and writes them back when it leaves scope. Texture names
 * travel through ImGui as an ImTextureID: Create stores the atlas's name there and drawing casts
 * it back.
 */
#include "engine/inspector/ImGuiGles.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>

#include "engine/render/GlProgram.h"

namespace engine {
namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

// What the game's renderer may rely on, saved around the inspector's draw.
struct SavedState {
    GLint program = 0, vao = 0, arrayBuffer = 0, texture = 0, activeTexture = 0;
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLint viewport[4] = {};
    GLboolean blend = 0, cull = 0, depth = 0, scissor = 0;
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        // The active unit is read before switching to unit 0, so the texture saved next is the one
        // bound to unit 0, the unit Draw binds over.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_VIEWPORT, viewport);
        blend = glIsEnabled(GL_BLEND);
        cull = glIsEnabled(GL_CULL_FACE);
        depth = glIsEnabled(GL_DEPTH_TEST);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
    }
    ~SavedState() {
        glUseProgram(static_cast<GLuint>(program));
        // The index buffer binding belongs to the vertex array and comes back with it. The
        // GL_ARRAY_BUFFER binding does not, so it is restored by itself.
        glBindVertexArray(static_cast<GLuint>(vao));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        // Must come before the active unit is restored: the saved name was bound to unit 0, which
        // is still active here.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_BLEND, blend);
        set(GL_CULL_FACE, cull);
        set(GL_DEPTH_TEST, depth);
        set(GL_SCISSOR_TEST, scissor);
    }
};

}  // namespace

std::unique_ptr<ImGuiGles> ImGuiGles::Create(std::string& error) {
    const GLuint program = LinkGlProgram(kVertex, kFragment, error);
    // Nothing else exists yet on this path, so there is nothing to free.
    if (!program) {
        error = "inspector: " + error;
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it. From here the object owns
    // each GL name stored in it.
    std::unique_ptr<ImGuiGles> r(new ImGuiGles);
    r->program_ = program;
    r->uProjection_ = glGetUniformLocation(r->program_, "uProjection");
    r->uTexture_ = glGetUniformLocation(r->program_, "uTexture");

    // The active unit is not changed below, so one saved texture binding is enough to put back at
    // the end.
    GLint prevVao = 0, prevBuffer = 0, prevTexture = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &prevVao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &prevBuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTexture);
    glGenVertexArrays(1, &r->vao_);
    glGenBuffers(1, &r->vbo_);
    glGenBuffers(1, &r->ibo_);
    glBindVertexArray(r->vao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->vbo_);
    // Bound while vao_ is current, so the vertex array remembers it. The attribute pointers below
    // likewise capture vbo_, which has to be bound before they are set.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const GLsizei stride = sizeof(ImDrawVert);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    // Normalised bytes: a channel of 255 reaches the shader as 1.0 and 128 as about 0.5.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Builds the atlas if that has not happened yet. The pixels stay owned by the atlas and are
    // not freed here.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &r->font_);
    glBindTexture(GL_TEXTURE_2D, r->font_);
    // GL's default minifying filter expects mipmaps. Only level 0 is uploaded, so without this the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(r->font_)));

    glBindVertexArray(static_cast<GLuint>(prevVao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(prevBuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prevTexture));
    return r;
}

// Names that were never created are still zero, which GL ignores on deletion.
ImGuiGles::~ImGuiGles() {
    glDeleteTextures(1, &font_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void ImGuiGles::Draw(const ImDrawData& data, int fbWidth, int fbHeight) {
    if (fbWidth <= 0 || fbHeight <= 0 || data.CmdListsCount == 0) return;
    SavedState saved;
    glViewport(0, 0, fbWidth, fbHeight);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that target coverage is not lost: alpha 0.5 over an
    // opaque pixel gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);

    // ImGui's pixels run from the top-left of its display; GL clip space from the bottom-left.
    const ImVec2 off = data.DisplayPos, size = data.DisplaySize, scale = data.FramebufferScale;
    const float l = off.x, r = off.x + size.x, t = off.y, b = off.y + size.y;
    // Column-major, as GL reads it. For an 800 x 600 display at the origin, x 0 and 800 map to -1
    // and 1, and y 0 and 600 map to 1 and -1, which does the flip.
    const float projection[16] = {
        2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, projection);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // The width of ImDrawIdx is a compile-time choice of the ImGui configuration.
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Respecifying the whole store for each list leaves draws already issued from the previous
        // list with their own data.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx), list.IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                cmd.UserCallback(&list, &cmd);
                continue;
            }
            const float x0 = (cmd.ClipRect.x - off.x) * scale.x, y0 = (cmd.ClipRect.y - off.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - off.x) * scale.x, y1 = (cmd.ClipRect.w - off.y) * scale.y;
            // An empty rectangle has nothing to draw, and an inverted one would give glScissor a
            // negative size, which is a GL error.
            if (x1 <= x0 || y1 <= y0) continue;
            // The scissor's origin is its lower-left corner. With a height of 600, a clip from y
            // 100 to 150 starts at 600 - 150 = 450 and is 50 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(float(fbHeight) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            // With an index buffer bound, the last argument is a byte offset, so the offset in
            // indices is scaled by the index size.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                           reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    glBindVertexArray(0);
}

}  // namespace engine
