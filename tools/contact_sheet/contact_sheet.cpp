// slowfire_contact_sheet DIR [--out FILE] [options]
// slowfire_contact_sheet --before DIR --after DIR --out FILE [options]
//
// Tiles the pictures of a `slowfire --screenshots DIR` run (DIR/NNNNNN.png) into one PNG, each
// labelled with its frame number under a line that says what was run (DIR/run.json). With
// --before and --after, two runs of the same seed, level and input are laid side by side frame by
// frame (only frames both have), so a change shows at the very moment it was made for; runs that
// differ in any of the three are refused, since their frames would not show the same moments.
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/FileIo.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"

namespace fs = std::filesystem;
using engine::Font;

namespace {

const char* kUsage =
    "usage: slowfire_contact_sheet DIR [--out FILE] [options]\n"
    "       slowfire_contact_sheet --before DIR --after DIR --out FILE [options]\n"
    "  DIR             a folder written by slowfire --screenshots (NNNNNN.png and run.json)\n"
    "  --out FILE      the sheet (default DIR/sheet.png; required with --before/--after)\n"
    "  --from N        first frame to show (default: the first there is)\n"
    "  --to N          last frame to show (default: the last there is)\n"
    "  --step K        every K-th of the pictures in range (default 1)\n"
    "  --columns C     pictures (pairs with --before/--after) per row (default 6, pairs 3)\n"
    "  --width W       width of each picture on the sheet, pixels (default 180)\n";

// A to of -1 means no upper limit. A columns of 0 means not given, and Parse replaces it with 6,
// or 3 for pairs.
struct Args {
    std::string dir, before, after, out;
    long from = 0, to = -1;
    int step = 1, columns = 0, width = 180;
};

// True only if strtol read the string to its end, so "12a" and "" fail. A value too big for long
// comes back as the largest long, which Parse turns away with its own upper limit.
bool Number(const char* s, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return *s && !*end;
}

// Returns an empty string when the arguments are good, the word "help" when usage was asked for,
// and otherwise a message for the user.
std::string Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        if (k == "--help" || k == "-h") return "help";
        if (k.rfind("--", 0) != 0) {
            if (!a.dir.empty()) return "one folder only (or --before and --after), not also '" + k + "'";
            a.dir = k;
            continue;
        }
        // Every option from here on takes a value, which is why --help is dealt with above.
        if (i + 1 >= argc) return k + " needs a value";
        const char* v = argv[++i];
        // Unknown names are refused before the number test, so that test only sees the five
        // numeric options. Its limit of 1000000000 keeps the casts to int in range; a width is
        // also cut to 2000, so --width 5000 gives 2000.
        long n = 0;
        if (k == "--out")
            a.out = v;
        else if (k == "--before")
            a.before = v;
        else if (k == "--after")
            a.after = v;
        else if (k != "--from" && k != "--to" && k != "--step" && k != "--columns" && k != "--width")
            return "unknown option '" + k + "' (see --help)";
        else if (!Number(v, n) || n < (k == "--from" || k == "--to" ? 0 : 1) || n > 1000000000)
            return k + " needs a whole number" + (k == "--from" || k == "--to" ? "" : " from 1") + ", not '" +
                   v + "'";
        else if (k == "--from")
            a.from = n;
        else if (k == "--to")
            a.to = n;
        else if (k == "--step")
            a.step = int(n);
        else if (k == "--columns")
            a.columns = int(n);
        else
            a.width = int(std::min(n, 2000L));
    }
    const bool pair = !a.before.empty() || !a.after.empty();
    if (pair && (a.before.empty() || a.after.empty())) return "--before and --after go together";
    if (pair && !a.dir.empty()) return "give a folder or --before and --after, not both";
    if (!pair && a.dir.empty()) return "no folder given (see --help)";
    if (pair && a.out.empty()) return "--before and --after need --out FILE";
    // The default sheet lands among the pictures, but Load does not take it for a frame on the
    // next run: its name does not start with a digit.
    if (a.out.empty()) a.out = (fs::path(a.dir) / "sheet.png").string();
    if (a.columns == 0) a.columns = pair ? 3 : 6;
    return {};
}

// RGBA rows from the top.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Image() = default;
    // Fills all four channels with the grey, then sets every alpha byte to 255, so an image starts
    // opaque.
    Image(int width, int height, uint8_t grey) : w(width), h(height), px(size_t(width) * height * 4, grey) {
        for (size_t i = 3; i < px.size(); i += 4)
            px[i] = 255;
    }
    // Does no range check: callers clip x and y to the image first.
    uint8_t* At(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
};

// A box filter over the source pixels each sheet pixel covers: small text and thin tracers stay
// visible instead of flickering in and out as a point sample would make them.
Image Shrink(const uint8_t* src, int sw, int sh, int w) {
    // Keeps the proportions, rounded: 1280x720 at width 180 gives 101.25, so 101 rows. A very flat
    // picture still gets one row.
    const int h = std::max(1, int(double(sh) * w / sw + 0.5));
    Image out(w, h, 0);
    for (int y = 0; y < h; ++y) {
        // Rows y0 up to but not including y1 are averaged: with 720 rows shrunk to 101, sheet row
        // 0 covers source rows 0 to 6. The max keeps at least one row, so the division by n below
        // never meets zero.
        const int y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
            unsigned sum[3] = {0, 0, 0};
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += src[(size_t(yy) * sw + xx) * 4 + c];
            const unsigned n = unsigned((y1 - y0) * (x1 - x0));
            // Only the colours are averaged; alpha stays at the 255 set by the constructor.
            for (int c = 0; c < 3; ++c)
                out.At(x, y)[c] = uint8_t(sum[c] / n);
        }
    }
    return out;
}

// Clips at the right and bottom edges only, so x and y must not be negative. maxRows keeps a
// picture taller than its cell from running over the label below it.
void Paste(Image& dst, const Image& src, int x, int y, int maxRows) {
    for (int r = 0; r < src.h && r < maxRows && y + r < dst.h; ++r)
        for (int c = 0; c < src.w && x + c < dst.w; ++c)
            std::copy_n(&src.px[(size_t(r) * src.w + c) * 4], 4, dst.At(x + c, y + r));
}

// Holds one font baked at one pixel size. If baking fails, the reason is printed once and Line
// does nothing, so the sheet is still made, without labels.
struct Writer {
    Font::Atlas atlas;
    float scale = 1;
    bool ok = false;
    explicit Writer(float px) {
        std::string error;
        ok = Font::Bake(Font::DefaultFile(true), px, atlas, error);
        if (!ok) std::fprintf(stderr, "slowfire_contact_sheet: no labels (%s)\n", error.c_str());
    }
    // Draws one line with its top at y, blending white text by the glyphs' coverage.
    void Line(Image& img, int x, int y, const std::string& text, const uint8_t rgb[3]) const {
        if (!ok) return;
        float pen = float(x);
        // Glyph offsets count from the baseline, which lies the font's ascent below the top of the
        // line.
        const float base = float(y) + atlas.ascent;
        for (unsigned char ch : text) {
            // The glyph table starts at the space character, so 'A' (65) is entry 33. Control
            // characters have no entry and are skipped without moving the pen.
            if (ch < 32) continue;
            const Font::Glyph& g = atlas.glyphs[ch - 32];
            // Texture coordinates are fractions of the atlas; the 0.5 rounds them back to whole
            // pixels. Vertically they run from the bottom while the coverage rows run from the
            // top, hence 1 - uv.w.
            const int ax = int(g.uv.x * float(atlas.width) + 0.5f);
            const int ay = int((1 - g.uv.w) * float(atlas.height) + 0.5f);
            for (int r = 0; r < int(g.size.y); ++r)
                for (int c = 0; c < int(g.size.x); ++c) {
                    const int px = int(pen + g.offset.x) + c, py = int(base + g.offset.y) + r;
                    // Text that is too long, such as a header with two long folder names, is cut
                    // off at the sheet's edge instead of being written outside the pixels.
                    if (px < 0 || py < 0 || px >= img.w || py >= img.h || ax + c >= atlas.width ||
                        ay + r >= atlas.height)
                        continue;
                    // Coverage 0 leaves the pixel alone and 255 replaces it. In between they mix:
                    // 128 with text 235 over background 24 gives (24 * 127 + 235 * 128) / 255 =
                    // 129.
                    const unsigned a = atlas.coverage[size_t(ay + r) * atlas.width + ax + c];
                    uint8_t* p = img.At(px, py);
                    for (int k = 0; k < 3; ++k)
                        p[k] = uint8_t((p[k] * (255 - a) + rgb[k] * a) / 255);
                }
            pen += g.advance;
        }
    }
};

struct Run {
    std::string dir;
    nlohmann::json info;  // run.json, or null
    // Sorted by frame number, so the order in which the folder lists its files does not matter.
    std::map<long, fs::path> frames;
    std::string Describe() const {
        if (info.is_null()) return fs::path(dir).filename().string() + " (no run.json)";
        return "seed " + std::to_string(info.value("seed", 0ull)) + "   level " + info.value("level", "?") +
               "   " + info.value("input", "?") + "   every " + std::to_string(info.value("every", 0)) +
               " frames";
    }
};

// Fills run and returns an empty string, or returns a message that names the folder.
std::string Load(const std::string& dir, Run& run) {
    run.dir = dir;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return dir + ": not a folder";
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        long n = 0;
        // Ten characters are six digits and ".png", so "000120.png" becomes frame 120. The size
        // test comes first because the subtraction after it needs at least four characters. The
        // digit test refuses names like "-00012.png", which Number would accept.
        if (name.size() >= 10 && name.compare(name.size() - 4, 4, ".png") == 0 &&
            Number(name.substr(0, name.size() - 4).c_str(), n) && name[0] >= '0' && name[0] <= '9')
            run.frames[n] = e.path();
    }
    std::string text;
    // A missing run.json is no error here: info stays null, which Describe shows and Comparable
    // refuses.
    if (engine::FileIo::Read((fs::path(dir) / "run.json").string(), text)) {
        // With exceptions turned off, broken JSON comes back as a discarded value, tested on the
        // next line.
        run.info = nlohmann::json::parse(text, nullptr, false);
        if (run.info.is_discarded() || !run.info.is_object()) return dir + "/run.json: not a run record";
    }
    if (run.frames.empty()) return dir + ": no pictures (NNNNNN.png) in it";
    return {};
}

// Two runs show the same moments only when they ran the same seed, level and input.
std::string Comparable(const Run& a, const Run& b) {
    if (a.info.is_null() || b.info.is_null())
        return "both folders need their run.json to be paired (" + (a.info.is_null() ? a.dir : b.dir) +
               " has none)";
    // A key that is absent reads as null, so a run without a seed differs from one that has it,
    // while two runs that both lack it count as equal.
    for (const char* key : {"seed", "level", "input"})
        if (a.info.value(key, nlohmann::json()) != b.info.value(key, nlohmann::json()))
            return std::string("the runs differ in ") + key + " (" +
                   a.info.value(key, nlohmann::json()).dump() + " before, " +
                   b.info.value(key, nlohmann::json()).dump() +
                   " after): their frames do not show the same moments";
    // Two live runs both say "live" and so pass the loop above, though the input itself differed.
    // Looking at one run is enough, as the inputs are known to be equal here.
    if (a.info.value("input", "") == "live")
        return "live runs cannot be paired (each is its own): record one with --record and --replay it";
    return {};
}

// The step counts pictures, not frame numbers, and starts at the first one in range: of 0, 10, 20,
// 30, 40, a from of 10 and a step of 2 pick 10 and 30. Parse guarantees a step of at least 1,
// without which the loop would not end.
std::vector<long> Pick(const Args& a, const std::vector<long>& all) {
    std::vector<long> in;
    for (long f : all)
        if (f >= a.from && (a.to < 0 || f <= a.to)) in.push_back(f);
    std::vector<long> out;
    for (size_t i = 0; i < in.size(); i += size_t(a.step))
        out.push_back(in[i]);
    return out;
}

// Asks for four channels whatever the file holds, since Shrink steps through the source four bytes
// at a time.
bool Thumb(const fs::path& p, int width, Image& out) {
    int w = 0, h = 0, n = 0;
    std::unique_ptr<uint8_t, void (*)(void*)> d(stbi_load(p.string().c_str(), &w, &h, &n, 4),
                                                stbi_image_free);
    if (!d) return false;
    // Never enlarges: a picture 100 pixels wide stays at 100 even if 180 was asked for.
    out = Shrink(d.get(), w, h, std::min(width, w));
    return true;
}

// Padded to six digits, like the names of the picture files.
std::string Frame(long f) {
    char s[32];
    std::snprintf(s, sizeof s, "frame %06ld", f);
    return s;
}

// In pixels: the space around cells and between the two pictures of a pair, the strip for the
// label under a picture, and the height of one header line.
constexpr int kGap = 6, kLabel = 22, kHeader = 30;
const uint8_t kWhite[3] = {235, 235, 235}, kGrey[3] = {160, 160, 165}, kGold[3] = {255, 200, 90};

// Returns the program's exit code. Everything is checked and composed in memory first, and the
// file is written only at the end, so an unreadable picture leaves no half-made sheet.
int Sheet(const Args& a) {
    const bool pair = !a.before.empty();
    Run first, second;
    if (std::string e = Load(pair ? a.before : a.dir, first); !e.empty()) {
        std::fprintf(stderr, "slowfire_contact_sheet: %s\n", e.c_str());
        return 1;
    }
    if (pair) {
        if (std::string e = Load(a.after, second); !e.empty()) {
            std::fprintf(stderr, "slowfire_contact_sheet: %s\n", e.c_str());
            return 1;
        }
        if (std::string e = Comparable(first, second); !e.empty()) {
            std::fprintf(stderr, "slowfire_contact_sheet: %s\n", e.c_str());
            return 1;
        }
    }
    // Stays in ascending order, since it is filled from the sorted map. For a pair, only frames
    // found in both maps go in, so the at() calls further down find their entries.
    std::vector<long> all;
    for (auto& [f, p] : first.frames)
        if (!pair || second.frames.count(f)) all.push_back(f);
    const std::vector<long> frames = Pick(a, all);
    if (frames.empty()) {
        std::fprintf(stderr, "slowfire_contact_sheet: no frame %s in the range asked for\n",
                     pair ? "that both runs have is" : "is");
        return 1;
    }
    // The first picture sets the cell size; later ones of another size are scaled into it.
    Image probe;
    if (!Thumb(first.frames.at(frames[0]), a.width, probe)) {
        std::fprintf(stderr, "slowfire_contact_sheet: %s: not a readable picture\n",
                     first.frames.at(frames[0]).string().c_str());
        return 1;
    }
    const int tw = probe.w, th = probe.h;
    // With 180x101 pictures a single cell is 180 wide and a pair 366; both are 123 high with the
    // label.
    const int cellW = pair ? 2 * tw + kGap : tw, cellH = th + kLabel;
    // Fewer frames than columns make a narrower sheet. There is at least one frame here, so cols
    // is not zero in the divisions below.
    const int cols = std::min<int>(a.columns, int(frames.size()));
    // Rounds up: 14 frames in 6 columns need (14 + 5) / 6 = 3 rows.
    const int rows = int((frames.size() + size_t(cols) - 1) / size_t(cols));
    const int headerH = pair ? 2 * kHeader : kHeader;
    // For those 14 frames at 180x101 that is 6 + 6 * 186 = 1122 wide and 30 + 3 * 129 + 6 = 423
    // high.
    Image sheet(kGap + cols * (cellW + kGap), headerH + rows * (cellH + kGap) + kGap, 24);
    Writer big(18), small(15);
    if (pair) {
        big.Line(sheet, kGap, 5, "before: " + first.dir + "    after: " + second.dir, kWhite);
        // Comparable has made sure that seed, level and input agree, so the first run's line
        // serves for both.
        small.Line(sheet, kGap, kHeader + 6, first.Describe(), kGrey);
    } else {
        big.Line(sheet, kGap, 5, first.dir + "    " + first.Describe(), kWhite);
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        // Fills row by row: with 6 columns, index 8 is column 2 of row 1, so x = 6 + 2 * 186 =
        // 378.
        const int x = kGap + int(i % size_t(cols)) * (cellW + kGap);
        const int y = headerH + int(i / size_t(cols)) * (cellH + kGap);
        // The second entry is null for a single run, and the loop below then stops before reaching
        // it.
        const Run* side[2] = {&first, pair ? &second : nullptr};
        for (int s = 0; s < (pair ? 2 : 1); ++s) {
            Image t;
            const fs::path& p = side[s]->frames.at(frames[i]);
            // Uses the first picture's width, so wider pictures shrink to fit and narrower ones
            // leave background beside them.
            if (!Thumb(p, tw, t)) {
                std::fprintf(stderr, "slowfire_contact_sheet: %s: not a readable picture\n",
                             p.string().c_str());
                return 1;
            }
            Paste(sheet, t, x + s * (tw + kGap), y, th);
        }
        small.Line(sheet, x, y + th + 3, Frame(frames[i]), kWhite);
        // Starts 86 pixels before the cell's right edge, on the same line as the frame number.
        if (pair) small.Line(sheet, x + cellW - 86, y + th + 3, "before | after", kGold);
    }
    if (std::string e = engine::WritePng(a.out, sheet.w, sheet.h, sheet.px); !e.empty()) {
        std::fprintf(stderr, "slowfire_contact_sheet: %s\n", e.c_str());
        return 1;
    }
    std::printf("%s: %zu %s, %d x %d\n", a.out.c_str(), frames.size(), pair ? "pairs" : "frames", sheet.w,
                sheet.h);
    return 0;
}

}  // namespace

// Exits with 0 for success or help, 1 when loading, comparing or writing fails, and 2 for bad
// arguments.
int main(int argc, char** argv) {
    Args a;
    const std::string error = Parse(argc, argv, a);
    if (error == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "slowfire_contact_sheet: %s\n", error.c_str());
        return 2;
    }
    return Sheet(a);
}
