/*
 * Turns a label's string into textured glyph quads. Build decodes the string, has BreakLines split
 * it by measured width, and places the glyph boxes once in the label's own space. It then emits
 * that one set of boxes repeatedly: shadow first, rim next, the text itself last, so that the text
 * lies on top. Nothing is kept between calls, so a changed field takes effect at the next Build.
 */
#include "engine/ui/Text.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::Describe(Fields<Text>& f) {
    f.Field("text", &Text::text);
    f.Field("fontSize", &Text::fontSize);
    f.Field("color", &Text::color);
    f.Field("outlineWidth", &Text::outlineWidth);
    f.Field("outlineColor", &Text::outlineColor);
    f.Field("shadowOffset", &Text::shadowOffset);
    f.Field("shadowColor", &Text::shadowColor);
    f.Enum("alignment", &Text::alignment,
           {{"UpperLeft", TextAnchor::UpperLeft},
            {"UpperCenter", TextAnchor::UpperCenter},
            {"UpperRight", TextAnchor::UpperRight},
            {"MiddleLeft", TextAnchor::MiddleLeft},
            {"MiddleCenter", TextAnchor::MiddleCenter},
            {"MiddleRight", TextAnchor::MiddleRight},
            {"LowerLeft", TextAnchor::LowerLeft},
            {"LowerCenter", TextAnchor::LowerCenter},
            {"LowerRight", TextAnchor::LowerRight}});
    f.Field("bold", &Text::bold);
    f.Field("wrap", &Text::wrap);
    f.Field("lineSpacing", &Text::lineSpacing);
    f.Field("raycastTarget", &Text::raycastTarget);
}

namespace {

// Splits at '\n', then (with wrap) at the last space that keeps a line within maxWidth.
std::vector<std::u32string> BreakLines(const Font& font, const std::u32string& s, float size, float maxWidth,
                                       bool wrap) {
    std::vector<std::u32string> lines;
    std::u32string cur;
    auto flush = [&] {
        lines.push_back(cur);
        cur.clear();
    };
    size_t i = 0;
    // The loop also runs at i == s.size(), which flushes the last line. An empty string therefore
    // gives one empty line, and "a\n" gives "a" and an empty line.
    while (i <= s.size()) {
        if (i == s.size() || s[i] == U'\n') {
            flush();
            ++i;
            continue;
        }
        // At a second space in a row the word is empty and the candidate just gains a space, so
        // inner runs of spaces survive. At the start of a line they are dropped, because an empty
        // cur takes the empty word as it is.
        size_t end = s.find_first_of(U" \n", i);
        if (end == std::u32string::npos) end = s.size();
        std::u32string word = s.substr(i, end - i);
        std::u32string candidate = cur.empty() ? word : cur + U" " + word;
        // A word wider than maxWidth stays whole on a line of its own and overhangs; the test for
        // an empty cur avoids putting a blank line before it.
        if (wrap && !cur.empty() && font.MeasureLine(candidate, size) > maxWidth) {
            flush();
            cur = word;
        } else {
            cur = candidate;
        }
        i = end;
        if (i < s.size() && s[i] == U' ') ++i;
    }
    return lines;
}

}  // namespace

void Text::Build(QuadList& out, float alpha) const {
    const Font* font = Font::Default(bold);
    RectTransform* rt = rectTransform();
    if (!font || !rt || text.empty() || fontSize <= 0) return;
    vec4 r = rt->rect();
    // Font metrics are in baked pixels; k scales them to the label. With a bake size of 80 and a
    // fontSize of 40, k is 0.5.
    float k = fontSize / font->bakeSize();
    std::vector<std::u32string> lines = BreakLines(*font, Font::Decode(text), fontSize, r.z, wrap);
    float lineHeight = (font->ascent() + font->descent() + font->lineGap()) * k * lineSpacing;
    float blockHeight =
        (font->ascent() + font->descent()) * k + lineHeight * static_cast<float>(lines.size() - 1);
    // Reads column and row from the order of TextAnchor, so its values must stay row by row in
    // threes. MiddleRight is 5: 5 % 3 = 2 gives hx 1, and 5 / 3 = 1 gives vy 0.5.
    int a = static_cast<int>(alignment);
    float hx = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    float vy = static_cast<float>(a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
    // With y running up, a rectangle from -50 to 50 and a block 40 high, the middle row gives 50 -
    // 60 * 0.5 = 20, so the block spans 20 to -20.
    float top = r.y + r.w - (r.w - blockHeight) * vy;
    const mat4& m = transform().localToWorld();
    vec4 colour = FinalColor(alpha);
    const Texture* tex = &font->texture();
    struct GlyphQuad {
        vec4 box;  // x0, y0, x1, y1 in the label's own space
        vec4 uv;
    };
    std::vector<GlyphQuad> glyphs;
    for (size_t li = 0; li < lines.size(); ++li) {
        float baseline = top - font->ascent() * k - lineHeight * static_cast<float>(li);
        float pen = r.x + (r.z - font->MeasureLine(lines[li], fontSize)) * hx;
        for (char32_t c : lines[li]) {
            const Font::Glyph& g = font->GetGlyph(c);
            // A glyph without an area, such as a blank, adds no quad but still moves the pen.
            if (g.size.x > 0 && g.size.y > 0) {
                float x0 = pen + g.offset.x * k, x1 = x0 + g.size.x * k;
                float y1 = baseline - g.offset.y * k, y0 = y1 - g.size.y * k;  // offsets run y down
                glyphs.push_back({vec4(x0, y0, x1, y1), g.uv});
            }
            pen += g.advance * k;
        }
    }
    // The shift is added before the matrix is applied, so shadow and rim turn and scale with the
    // label.
    auto emit = [&](vec2 shift, vec4 c) {
        for (const GlyphQuad& q : glyphs) {
            const vec4 b = q.box + vec4(shift, shift);
            vec3 p[4] = {vec3(m * vec4(b.x, b.y, 0, 1)), vec3(m * vec4(b.z, b.y, 0, 1)),
                         vec3(m * vec4(b.z, b.w, 0, 1)), vec3(m * vec4(b.x, b.w, 0, 1))};
            for (vec3& v : p)
                v.z = 0;
            out.AddQuad(p, q.uv, c, tex);
        }
    };
    // Rims and shadows fade with the text itself, so a fading label leaves no dark ghost behind.
    const float fade = color.a > 0 ? colour.a / color.a : 0.0f;
    if (shadowOffset != vec2(0) && shadowColor.a > 0) {
        vec4 c(shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * fade);
        emit(shadowOffset, c);
    }
    if (outlineWidth > 0 && outlineColor.a > 0) {
        vec4 c(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * fade);
        // 0.7071 is about 1/√2, which puts the diagonal copies at the same distance as the
        // straight ones: a width of 2 gives 1.41 on both axes.
        const float w = outlineWidth, d = outlineWidth * 0.7071f;
        const vec2 ring[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (vec2 s : ring)
            emit(s, c);
    }
    emit(vec2(0), colour);
}

}  // namespace engine
