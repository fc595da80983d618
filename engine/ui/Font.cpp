#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kFirst = 32, kLast = 255;
constexpr int kAtlas = 1024;
}  // namespace

std::unique_ptr<Font> Font::Load(const std::string& ttfPath, float bakeSize, std::string& error) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        error = ttfPath + ": cannot open the font file (install fonts-dejavu-core)";
        return nullptr;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = ttfPath + ": not a TrueType font";
        return nullptr;
    }
    std::vector<unsigned char> gray(static_cast<size_t>(kAtlas) * kAtlas);
    std::vector<stbtt_bakedchar> baked(kLast - kFirst + 1);
    int rows = stbtt_BakeFontBitmap(ttf.data(), 0, bakeSize, gray.data(), kAtlas, kAtlas, kFirst,
                                    kLast - kFirst + 1, baked.data());
    if (rows <= 0) {
        error = ttfPath + ": glyphs at size " + std::to_string(bakeSize) + " do not fit the atlas";
        return nullptr;
    }
    auto font = std::unique_ptr<Font>(new Font());
    font->bakeSize_ = bakeSize;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
    font->ascent_ = static_cast<float>(ascent) * scale;
    font->descent_ = static_cast<float>(-descent) * scale;
    font->lineGap_ = static_cast<float>(gap) * scale;
    // White glyphs whose alpha is the coverage, rows flipped to the GL order.
    font->texture_ = std::make_unique<Texture>(kAtlas, kAtlas);
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x)
            font->texture_->SetPixel(x, kAtlas - 1 - y, 255, 255, 255,
                                     gray[static_cast<size_t>(y) * kAtlas + x]);
    const float inv = 1.0f / kAtlas;
    for (const stbtt_bakedchar& b : baked) {
        Glyph g;
        g.offset = {b.xoff, b.yoff};
        g.size = {static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)};
        g.uv = {b.x0 * inv, 1 - b.y1 * inv, b.x1 * inv, 1 - b.y0 * inv};
        g.advance = b.xadvance;
        font->glyphs_.push_back(g);
    }
    return font;
}

const Font* Font::Default(bool bold) {
    static std::map<bool, std::unique_ptr<Font>> fonts;
    static std::map<bool, bool> tried;
    if (!tried[bold]) {
        tried[bold] = true;
        std::string error;
        fonts[bold] = Load(bold ? SLOWFIRE_FONT_BOLD_FILE : SLOWFIRE_FONT_FILE, 56, error);
        if (!fonts[bold]) Log::Error(error);
    }
    return fonts[bold].get();
}

const Font::Glyph& Font::GetGlyph(char32_t c) const {
    if (c >= static_cast<char32_t>(kFirst) && c <= static_cast<char32_t>(kLast)) return glyphs_[c - kFirst];
    return glyphs_['?' - kFirst];
}

float Font::MeasureLine(std::u32string_view line, float size) const {
    float w = 0;
    for (char32_t c : line)
        w += GetGlyph(c).advance;
    return w * size / bakeSize_;
}

std::u32string Font::Decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (n < 0 ||
            i + static_cast<size_t>(n) >= s.size() + (n == 0 ? 1u : 0u)) {  // bad lead byte or cut short
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t c = n == 0 ? b : (b & (0x3F >> n));
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        out.push_back(ok ? c : 0xFFFD);
        i += ok ? static_cast<size_t>(n) + 1 : 1;
    }
    return out;
}

}  // namespace engine
