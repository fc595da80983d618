#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// A glyph atlas baked with stb_truetype from a TrueType file (DejaVu Sans by default), covering
/// printable ASCII and Latin-1. Glyph metrics are in pixels at `bakeSize`.
class Font {
  public:
    struct Glyph {
        vec2 offset;  // from the pen to the glyph's top-left, y down
        vec2 size;    // pixels
        vec4 uv;      // min u, v, max u, v (GL order, v up)
        float advance;
    };

    /// Bakes a font; null with error set when the file cannot be read or parsed.
    static std::unique_ptr<Font> Load(const std::string& ttfPath, float bakeSize, std::string& error);
    /// The UI font (regular or bold), loaded on first use; null when the file is missing.
    static const Font* Default(bool bold = false);

    float bakeSize() const { return bakeSize_; }
    float ascent() const { return ascent_; }    // pixels above the baseline
    float descent() const { return descent_; }  // pixels below (positive)
    float lineGap() const { return lineGap_; }
    const Texture& texture() const { return *texture_; }
    /// The glyph of a code point ('?' for those the atlas lacks).
    const Glyph& GetGlyph(char32_t c) const;
    /// Width in pixels of a line at `size` pixels.
    float MeasureLine(std::u32string_view line, float size) const;

    /// UTF-8 to code points (bad bytes become U+FFFD).
    static std::u32string Decode(std::string_view utf8);

  private:
    float bakeSize_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unique_ptr<Texture> texture_;
    std::vector<Glyph> glyphs_;  // code points 32..255
};

}  // namespace engine
