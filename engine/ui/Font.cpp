/*
 * Turns a TrueType file into a glyph atlas, stores and reloads that atlas, and measures and
 * decodes text. Bake and ReadAtlas both fill an Atlas, and FromAtlas makes the Font from it, so
 * baked and reloaded fonts go through the same path. Default tries the stored atlas first and,
 * outside Emscripten, falls back to Load, which bakes. WriteAtlas and ReadAtlas share one field
 * order, and a stamp of the font file ties an atlas to its source. Glyph arrays start at code
 * point 32, which GetGlyph relies on for its index.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "engine/content/Assets.h"
#include "engine/core/FileIo.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Both ends are included, which makes 224 glyphs; code point c sits at index c - 32, so 'A' (65)
// is glyph 33.
constexpr int kFirst = 32, kLast = 255;
constexpr int kAtlas = 1024;
constexpr char kMagic[4] = {'S', 'F', 'A', 'T'};
// Raise it whenever the fields or their order in WriteAtlas change, so that ReadAtlas turns older
// files away.
constexpr uint32_t kVersion = 1;
constexpr float kUiBakeSize = 56;

// What identifies the font file an atlas was made from; zero when the file is not there.
struct SourceStamp {
    uint64_t size = 0;
    int64_t modified = 0;
    bool operator==(const SourceStamp&) const = default;
};

// A failure in either query gives the zero stamp, which ReadAtlas takes to mean there is no font
// file to compare with. The error_code overloads keep a missing file from throwing.
SourceStamp StampOf(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    SourceStamp s;
    const auto size = fs::file_size(path, ec);
    if (ec) return {};
    const auto time = fs::last_write_time(path, ec);
    if (ec) return {};
    s.size = size;
    // Raw clock ticks, used only to test for equality.
    s.modified = static_cast<int64_t>(time.time_since_epoch().count());
    return s;
}

}  // namespace

bool Font::Bake(const std::string& ttfPath, float bakeSize, Atlas& out, std::string& error) {
    std::vector<unsigned char> ttf;
    if (!FileIo::Read(ttfPath, ttf)) {
        error = ttfPath + ": cannot open the font file (install fonts-dejavu-core)";
        return false;
    }
    stbtt_fontinfo info;
    // The empty test comes first because the offset lookup reads the file's leading bytes.
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = ttfPath + ": not a TrueType font";
        return false;
    }
    std::vector<unsigned char> gray(static_cast<size_t>(kAtlas) * kAtlas);
    std::vector<stbtt_bakedchar> baked(kLast - kFirst + 1);
    // A positive result is the first unused row, hence the height in use; zero or less means that
    // not every glyph fitted.
    int rows = stbtt_BakeFontBitmap(ttf.data(), 0, bakeSize, gray.data(), kAtlas, kAtlas, kFirst,
                                    kLast - kFirst + 1, baked.data());
    if (rows <= 0) {
        error = ttfPath + ": glyphs at size " + std::to_string(bakeSize) + " do not fit the atlas";
        return false;
    }
    out = Atlas{};
    out.bakeSize = bakeSize;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
    out.ascent = static_cast<float>(ascent) * scale;
    // stb_truetype gives the descent as a negative number below the baseline; Font keeps it
    // positive.
    out.descent = static_cast<float>(-descent) * scale;
    out.lineGap = static_cast<float>(gap) * scale;
    // Only the rows the glyphs use: the texture is as tall as its content.
    out.width = kAtlas;
    out.height = rows;
    // Rows are stored from the top and the width stays the same, so shortening the array drops
    // only the unused rows at the bottom.
    gray.resize(static_cast<size_t>(kAtlas) * rows);
    out.coverage = std::move(gray);
    const float invW = 1.0f / static_cast<float>(out.width), invH = 1.0f / static_cast<float>(out.height);
    for (const stbtt_bakedchar& b : baked) {
        Glyph g;
        g.offset = {b.xoff, b.yoff};
        g.size = {static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)};
        // Atlas rows count down while v counts up, so the bottom edge y1 gives the smaller v. With
        // 200 rows, y0 = 50 and y1 = 100 give v from 0.5 to 0.75.
        g.uv = {b.x0 * invW, 1 - b.y1 * invH, b.x1 * invW, 1 - b.y0 * invH};
        g.advance = b.xadvance;
        out.glyphs.push_back(g);
    }
    return true;
}

std::unique_ptr<Font> Font::FromAtlas(const Atlas& a) {
    auto font = std::unique_ptr<Font>(new Font());
    font->bakeSize_ = a.bakeSize;
    font->ascent_ = a.ascent;
    font->descent_ = a.descent;
    font->lineGap_ = a.lineGap;
    font->glyphs_ = a.glyphs;
    // White glyphs whose alpha is the coverage, rows flipped to the GL order.
    font->texture_ = std::make_unique<Texture>(a.width, a.height);
    uint8_t* px = font->texture_->pixels.data();
    const size_t w = static_cast<size_t>(a.width);
    for (size_t y = 0; y < static_cast<size_t>(a.height); ++y) {
        const uint8_t* src = a.coverage.data() + y * w;
        // The + 3 points at the alpha byte; the colour bytes keep the 255 that the Texture
        // constructor filled in. With 3 rows of 4 pixels, source row 0 goes to row 2, starting at
        // byte 2 * 4 * 4 + 3 = 35.
        uint8_t* dst = px + (static_cast<size_t>(a.height) - 1 - y) * w * 4 + 3;
        for (size_t x = 0; x < w; ++x)
            dst[x * 4] = src[x];
    }
    return font;
}

std::unique_ptr<Font> Font::Load(const std::string& ttfPath, float bakeSize, std::string& error) {
    Atlas a;
    if (!Bake(ttfPath, bakeSize, a, error)) return nullptr;
    return FromAtlas(a);
}

// A file `a/Name.ttf` at size 56 gives `fonts/Name-56.atlas` under the baked root. The fraction of
// the size is dropped from the name, but ReadAtlas compares the full size stored inside.
std::string Font::BakedAtlasPath(const std::string& ttfPath, float bakeSize) {
    return Assets::bakedRoot() + "/fonts/" + std::filesystem::path(ttfPath).stem().string() + "-" +
           std::to_string(static_cast<int>(bakeSize)) + ".atlas";
}

// Returns an empty string on success, otherwise the error text. The sequence of Put calls is the
// file format, and ReadAtlas must take the fields in the same order.
std::string Font::WriteAtlas(const std::string& path, const Atlas& a, const std::string& ttfPath) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const SourceStamp stamp = StampOf(ttfPath);
    ByteWriter o;
    o.PutBytes(kMagic, 4);
    o.Put(kVersion);
    o.Put(stamp.size);
    o.Put(stamp.modified);
    for (float v : {a.bakeSize, a.ascent, a.descent, a.lineGap})
        o.Put(v);
    o.Put(static_cast<int32_t>(a.width));
    o.Put(static_cast<int32_t>(a.height));
    o.Put(static_cast<uint32_t>(a.glyphs.size()));
    for (const Glyph& g : a.glyphs)
        for (float v :
             {g.offset.x, g.offset.y, g.size.x, g.size.y, g.uv.x, g.uv.y, g.uv.z, g.uv.w, g.advance})
            o.Put(v);
    o.PutBytes(a.coverage.data(), a.coverage.size());
    return FileIo::Write(path, o.bytes()) ? std::string() : path + ": cannot write";
}

// Everything is read into a local atlas and moved to `out` at the end, so a failure leaves `out`
// as it was.
bool Font::ReadAtlas(const std::string& path, const std::string& ttfPath, float bakeSize, Atlas& out,
                     std::string& error) {
    std::string bytes;
    if (!FileIo::Read(path, bytes)) {
        error = path + ": no baked atlas";
        return false;
    }
    ByteReader in(bytes);
    char magic[4] = {};
    uint32_t version = 0;
    SourceStamp stamp;
    Atlas a;
    int32_t w = 0, h = 0;
    uint32_t count = 0;
    if (!in.GetBytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0 || !in.Get(version) ||
        version != kVersion) {
        error = path + ": not a font atlas of this version";
        return false;
    }
    if (!in.Get(stamp.size) || !in.Get(stamp.modified) || !in.Get(a.bakeSize) || !in.Get(a.ascent) ||
        !in.Get(a.descent) || !in.Get(a.lineGap) || !in.Get(w) || !in.Get(h) || !in.Get(count)) {
        error = path + ": cut short";
        return false;
    }
    // Without the font file (a packaged build) the atlas is all there is; with it, it must match.
    const SourceStamp now = StampOf(ttfPath);
    if (now.size != 0 && !(now == stamp)) {
        error = path + ": made from another version of " + ttfPath;
        return false;
    }
    // Checked before anything is sized from the header: the limits cap the coverage at 8192 * 8192
    // bytes (64 MiB), and the exact glyph count keeps GetGlyph's index in range.
    if (a.bakeSize != bakeSize || w <= 0 || h <= 0 || w > 8192 || h > 8192 || count != kLast - kFirst + 1) {
        error = path + ": not an atlas of this font at size " + std::to_string(bakeSize);
        return false;
    }
    a.width = w;
    a.height = h;
    a.glyphs.resize(count);
    for (Glyph& g : a.glyphs) {
        // The nine floats of a glyph in WriteAtlas's order: offset, size, uv, advance.
        float v[9];
        for (float& f : v)
            if (!in.Get(f)) {
                error = path + ": cut short";
                return false;
            }
        g = {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5], v[6], v[7]}, v[8]};
    }
    a.coverage.resize(static_cast<size_t>(w) * h);
    if (!in.GetBytes(a.coverage.data(), a.coverage.size())) {
        error = path + ": cut short";
        return false;
    }
    out = std::move(a);
    return true;
}

std::string Font::DefaultFile(bool bold) {
    return bold ? SLOWFIRE_FONT_BOLD_FILE : SLOWFIRE_FONT_FILE;
}

// The static map owns the fonts, so callers must not delete the pointer.
const Font* Font::Default(bool bold) {
    static std::map<bool, std::unique_ptr<Font>> fonts;
    static std::map<bool, bool> tried;
    if (!tried[bold]) {
        // Set before the attempt, so a font that fails is tried and logged once and later calls
        // return null straight away.
        tried[bold] = true;
        const std::string ttf = DefaultFile(bold);
        Atlas a;
        std::string error;
        if (ReadAtlas(BakedAtlasPath(ttf, kUiBakeSize), ttf, kUiBakeSize, a, error))
            fonts[bold] = FromAtlas(a);
#ifndef __EMSCRIPTEN__
        else
            fonts[bold] = Load(ttf, kUiBakeSize, error);  // no build-made atlas for this font file
#endif
        // If both attempts fail, `error` holds Load's text, which replaced ReadAtlas's.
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
    // Advances are in pixels at the bake size: a sum of 112 baked at 56 measures 56 at size 28.
    return w * size / bakeSize_;
}

std::u32string Font::Decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes the lead byte announces, or -1 if it cannot start a
        // character: 0xC3 >> 5 is 6, so one follows.
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // For ASCII the added 1 makes the length test always false. Otherwise the last
        // continuation byte must lie inside the text: a two-byte lead at index 4 of 5 bytes is cut
        // short, as 4 + 1 >= 5.
        if (n < 0 ||
            i + static_cast<size_t>(n) >= s.size() + (n == 0 ? 1u : 0u)) {  // bad lead byte or cut short
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload, 5, 4 or 3 bits for n = 1, 2 or 3. For C3 A9,
        // 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9.
        char32_t c = n == 0 ? b : (b & (0x3F >> n));
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        out.push_back(ok ? c : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so the bytes behind it are decoded
        // afresh: C3 41 gives U+FFFD and then 'A'.
        i += ok ? static_cast<size_t>(n) + 1 : 1;
    }
    return out;
}

}  // namespace engine
