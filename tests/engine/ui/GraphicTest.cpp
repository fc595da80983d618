/*
 * Checks the triangles that images and text put into the UI overlay, in screen pixels. Each test
 * builds elements, sets fields on their graphics, calls LayoutNow to rebuild the overlay without
 * stepping the world, and then measures the vertices. ExtentOf reduces them to a bounding box,
 * which works because only the element under test draws anything. A change to a field shows in the
 * overlay only after the next LayoutNow.
 */
#include <algorithm>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Starts inside out, so the first vertex replaces all four bounds. With no vertices it stays that
// way and the width comes out negative, which is why the text alignment test first asserts that
// there are some.
struct Extent {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

Extent ExtentOf(const QuadList& q) {
    Extent e;
    for (const QuadVertex& v : q.vertices) {
        e.minX = std::min(e.minX, v.position.x);
        e.maxX = std::max(e.maxX, v.position.x);
        e.minY = std::min(e.minY, v.position.y);
        e.maxY = std::max(e.maxY, v.position.y);
    }
    return e;
}

}  // namespace

TEST_F(UiFixture, HorizontalFillDrawsTheFractionFromItsOrigin) {
    auto& rt = Element("bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto& img = rt.object().AddComponent<Image>();
    img.filled = true;
    img.fillAmount = 0.25f;
    ui->LayoutNow();
    Extent e = ExtentOf(ui->overlay());
    // The bar is 400 wide around x 540, so it spans 340..740. A quarter is 100 pixels: 340..440
    // from the left, and 640..740 once the origin is the right side.
    EXPECT_NEAR(e.minX, 340, 1e-3f);
    EXPECT_NEAR(e.maxX, 440, 1e-3f);
    EXPECT_NEAR(e.maxY - e.minY, 40, 1e-3f);
    img.fillOrigin = Image::FillOrigin::Right;
    ui->LayoutNow();
    e = ExtentOf(ui->overlay());
    EXPECT_NEAR(e.minX, 640, 1e-3f);
    EXPECT_NEAR(e.maxX, 740, 1e-3f);
    // An empty bar must add no vertices at all, not a quad of zero width.
    img.fillAmount = 0;
    ui->LayoutNow();
    EXPECT_TRUE(ui->overlay().vertices.empty());
}

TEST_F(UiFixture, GroupOpacityMultipliesDownTheTree) {
    auto& screen = Element("screen", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    screen.object().AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& inner = Element("inner", &screen.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    inner.object().AddComponent<CanvasGroup>().alpha = 0.4f;
    auto& icon = Element("icon", &inner.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    icon.object().AddComponent<Image>().color = {1, 0, 0, 0.8f};
    ui->LayoutNow();
    ASSERT_FALSE(ui->overlay().vertices.empty());
    for (const QuadVertex& v : ui->overlay().vertices)
        EXPECT_NEAR(v.color.a, 0.8f * 0.5f * 0.4f, 1e-6f);
    // A disabled group drops out of the product and the inner one still counts: 0.8 * 0.4 = 0.32,
    // against 0.16 with both.
    screen.object().GetComponent<CanvasGroup>()->SetEnabled(false);
    ui->LayoutNow();
    EXPECT_NEAR(ui->overlay().vertices.front().color.a, 0.8f * 0.4f, 1e-6f);
}

// A side set to -1 is skipped; when both are -1 the test checks instead that the glyphs are
// centred on x 540.
struct AlignCase {
    TextAnchor anchor;
    float expectLeft, expectRight;  // -1: not checked
};

void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << "anchor " << static_cast<int>(c.anchor);
}

struct TextAlignment : UiFixture, ::testing::WithParamInterface<AlignCase> {};

// The label box spans x 340..740; glyphs hug the side the alignment names.
TEST_P(TextAlignment, GlyphsSitOnTheAlignedSide) {
    auto& rt = Element("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto& t = rt.object().AddComponent<Text>();
    t.text = "LV.42";
    t.fontSize = 40;
    t.alignment = GetParam().anchor;
    ui->LayoutNow();
    ASSERT_FALSE(ui->overlay().vertices.empty()) << "no glyphs: is the DejaVu font installed?";
    Extent e = ExtentOf(ui->overlay());
    // Loose bounds, since the exact width depends on the font's metrics; they catch missing glyphs
    // and a wrong scale.
    EXPECT_GT(e.maxX - e.minX, 60);
    EXPECT_LT(e.maxX - e.minX, 140);
    const AlignCase& c = GetParam();
    if (c.expectLeft >= 0) {
        EXPECT_NEAR(e.minX, c.expectLeft, 6);
    }
    if (c.expectRight >= 0) {
        EXPECT_NEAR(e.maxX, c.expectRight, 6);
    }
    if (c.expectLeft < 0 && c.expectRight < 0) {
        EXPECT_NEAR((e.minX + e.maxX) / 2, 540, 4);
    }
    // The box is 100 high around y 1170, so it spans 1120..1220, with one pixel of slack for glyph
    // edges.
    EXPECT_GE(e.minY, 1120 - 1);
    EXPECT_LE(e.maxY, 1220 + 1);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignment,
                         ::testing::Values(AlignCase{TextAnchor::MiddleLeft, 340, -1},
                                           AlignCase{TextAnchor::MiddleCenter, -1, -1},
                                           AlignCase{TextAnchor::UpperRight, -1, 740},
                                           AlignCase{TextAnchor::LowerLeft, 340, -1}));

TEST_F(UiFixture, LongTextWrapsWithinItsWidth) {
    auto& rt = Element("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 400});
    auto& t = rt.object().AddComponent<Text>();
    t.text = "DOUBLE KILL DOUBLE KILL DOUBLE KILL";
    t.fontSize = 40;
    ui->LayoutNow();
    Extent wrapped = ExtentOf(ui->overlay());
    // A 300 wide box around x 540 spans 390..690.
    EXPECT_GE(wrapped.minX, 390 - 1);
    EXPECT_LE(wrapped.maxX, 690 + 1);
    EXPECT_GT(wrapped.maxY - wrapped.minY, 100) << "several lines";
    t.wrap = false;
    ui->LayoutNow();
    // On one line the same text runs past its 300 pixel box and is not cut to it.
    EXPECT_GT(ExtentOf(ui->overlay()).maxX - ExtentOf(ui->overlay()).minX, 500);
}
