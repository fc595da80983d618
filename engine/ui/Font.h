#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// A glyph atlas of a TrueType file (DejaVu Sans by default), covering printable ASCII and
/// Latin-1. Glyph metrics are in pixels at `bakeSize`. The build bakes the UI fonts' atlases once
/// (tools/bake); a start reads them, and bakes with stb_truetype only when no atlas matches the
/// font file.
class Font {
  public:
    struct Glyph {
        vec2 offset;  // from the pen to the glyph's top-left, y down
        vec2 size;    // pixels
        vec4 uv;      // min u, v, max u, v (GL order, v up)
        float advance;
    };

    /// What an atlas holds: metrics, glyphs and the coverage of its rows (top row first).
    struct Atlas {
        float bakeSize = 0, ascent = 0, descent = 0, lineGap = 0;
        int width = 0, height = 0;
        std::vector<uint8_t> coverage;  // width × height, rows from the top
        std::vector<Glyph> glyphs;      // code points 32..255
    };

    /// Bakes a font; null with error set when the file cannot be read or parsed.
    static std::unique_ptr<Font> Load(const std::string& ttfPath, float bakeSize, std::string& error);
    /// The UI font (regular or bold), loaded on first use; null when the file is missing.
    static const Font* Default(bool bold = false);
    /// The TrueType file of the UI font (regular or bold).
    static std::string DefaultFile(bool bold = false);

    /// Rasterises the glyphs of a TrueType file into an atlas; false with error set on failure.
    static bool Bake(const std::string& ttfPath, float bakeSize, Atlas& out, std::string& error);
    /// Writes an atlas with the stamp of the font file it was made from (size and modification time).
    static std::string WriteAtlas(const std::string& path, const Atlas& atlas, const std::string& ttfPath);
    /// Reads an atlas written for this very font file and size; false when missing, damaged or made
    /// from another version of the file (error says which).
    static bool ReadAtlas(const std::string& path, const std::string& ttfPath, float bakeSize, Atlas& out,
                          std::string& error);
    /// Where the build leaves the atlas of a font file at a size (under Assets::bakedRoot()).
    static std::string BakedAtlasPath(const std::string& ttfPath, float bakeSize);
    /// A font made from an atlas.
    static std::unique_ptr<Font> FromAtlas(const Atlas& atlas);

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
