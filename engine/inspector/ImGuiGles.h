#pragma once
#include <memory>
#include <string>

struct ImDrawData;

namespace engine {

/// Draws Dear ImGui's vertex lists with GLES 3 (the game's GL; the package's own back end wants
/// desktop GL): one program, one buffer pair, the font atlas as a texture, a scissor per command.
/// The context of the window must be current. GL state it changes is put back after each draw,
/// so the game's renderer finds what it left.
class ImGuiGles {
  public:
    /// Null with error set when the shaders do not build. Uploads the current ImGui context's font
    /// atlas.
    static std::unique_ptr<ImGuiGles> Create(std::string& error);
    ~ImGuiGles();
    ImGuiGles(const ImGuiGles&) = delete;
    ImGuiGles& operator=(const ImGuiGles&) = delete;

    /// Draws into the bound framebuffer of fbWidth x fbHeight pixels.
    void Draw(const ImDrawData& data, int fbWidth, int fbHeight);

  private:
    ImGuiGles() = default;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, font_ = 0;
    int uProjection_ = -1, uTexture_ = -1;
};

}  // namespace engine
