#include <cmath>

#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"

using namespace engine;

namespace {

struct ScreenCase {
    int w, h;
};

void ExpectCorners(const RectTransform& rt, vec2 lo, vec2 hi) {
    vec3 c[4];
    rt.GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, lo.x, 0.01f) << rt.object().name();
    EXPECT_NEAR(c[0].y, lo.y, 0.01f) << rt.object().name();
    EXPECT_NEAR(c[2].x, hi.x, 0.01f) << rt.object().name();
    EXPECT_NEAR(c[2].y, hi.y, 0.01f) << rt.object().name();
}

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.w << "x" << c.h;
}

}  // namespace

struct Anchoring : UiFixture, ::testing::WithParamInterface<ScreenCase> {};

// Elements anchored to a corner, the centre, a stretched edge and another element, on screens
// of the reference size, half of it and another aspect ratio.
TEST_P(Anchoring, ElementsLandOnTheirPixelsAtEveryScreenSize) {
    auto [W, H] = GetParam();
    auto& topLeft = Element("topLeft", nullptr, {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100});
    auto& centre = Element("centre", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& bar = Element("bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-100, 80});
    auto& tag = Element("tag", &topLeft.object(), {1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {10, 0}, {50, 20});
    Screen::SetSize(W, H);
    ui->LayoutNow();

    float w = static_cast<float>(W), h = static_cast<float>(H);
    float s = std::sqrt(w / 1080 * (h / 2340));  // the geometric mean of the two ratios
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), s, 1e-5f);
    ExpectCorners(topLeft, {20 * s, h - 130 * s}, {220 * s, h - 30 * s});
    ExpectCorners(centre, {w / 2 - 50 * s, h / 2 - 50 * s}, {w / 2 + 50 * s, h / 2 + 50 * s});
    ExpectCorners(bar, {50 * s, 40 * s}, {w - 50 * s, 120 * s});
    ExpectCorners(tag, {230 * s, h - 90 * s}, {280 * s, h - 70 * s});
    // The pivot is the element's world position.
    EXPECT_NEAR(topLeft.transform().position().x, 20 * s, 0.01f);
    EXPECT_NEAR(topLeft.transform().position().y, h - 30 * s, 0.01f);
    EXPECT_NEAR(centre.transform().position().x, w / 2, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, Anchoring,
                         ::testing::Values(ScreenCase{1080, 2340}, ScreenCase{540, 1170},
                                           ScreenCase{1200, 1600}));

// Code reads and moves elements in screen pixels (the aim mark); layout keeps that placement.
TEST_F(UiFixture, SettingTheWorldPositionMovesTheElementToThatPixel) {
    auto& aim = Element("aim", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
    ui->LayoutNow();
    EXPECT_EQ(aim.transform().position(), vec3(540, 1170, 0));
    aim.transform().SetPosition({100, 200, 0});
    world.Step(1.0f / 60);
    EXPECT_EQ(aim.transform().position(), vec3(100, 200, 0));
    EXPECT_TRUE(aim.Contains({100, 200}));
    EXPECT_FALSE(aim.Contains({100, 260}));
    // On a half-size screen the offset from the centre anchor halves with the canvas.
    Screen::SetSize(540, 1170);
    ui->LayoutNow();
    EXPECT_NEAR(aim.transform().position().x, 270 - 220, 1e-3f);
    EXPECT_NEAR(aim.transform().position().y, 585 - 485, 1e-3f);
    // A local position of zero puts the pivot on the parent's pivot.
    aim.transform().SetLocalPosition({0, 0, 0});
    ui->LayoutNow();
    EXPECT_NEAR(aim.transform().position().x, 270, 1e-3f);
    EXPECT_NEAR(aim.transform().position().y, 585, 1e-3f);
}

struct LayoutCase {
    const char* name;
    int children;
    bool grid;
    std::vector<vec2>
        expectedTopLeft;  // each child's top-left corner, canvas pixels from the parent's top-left
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

struct LayoutGroups : UiFixture, ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutGroups, ChildrenAreArrangedInOrder) {
    const LayoutCase& c = GetParam();
    auto& parent = Element("field", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 300});
    if (c.grid) {
        auto& g = parent.object().AddComponent<GridLayoutGroup>();
        g.cellSize = {100, 50};
        g.spacing = {10, 5};
        g.padding.left = 20;
        g.padding.top = 10;
    } else {
        auto& hl = parent.object().AddComponent<HorizontalLayoutGroup>();
        hl.spacing = 10;
        hl.padding.left = 20;
        hl.padding.top = 10;
    }
    std::vector<RectTransform*> kids;
    for (int i = 0; i < c.children; ++i)
        kids.push_back(
            &Element("child", &parent.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}));
    Object::Create("not laid out", &parent.transform());  // no RectTransform: ignored
    ui->LayoutNow();
    ASSERT_EQ(c.expectedTopLeft.size(), kids.size());
    for (size_t i = 0; i < kids.size(); ++i) {
        vec3 corners[4];
        kids[i]->GetWorldCorners(corners);
        vec2 fromTopLeft{corners[3].x, 2340 - corners[3].y};
        EXPECT_NEAR(fromTopLeft.x, c.expectedTopLeft[i].x, 1e-3f) << "child " << i;
        EXPECT_NEAR(fromTopLeft.y, c.expectedTopLeft[i].y, 1e-3f) << "child " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutGroups,
    ::testing::Values(LayoutCase{"row", 3, false, {{20, 10}, {130, 10}, {240, 10}}},
                      // 380 inner width fits three 100-wide cells with 10 spacing
                      LayoutCase{"grid", 5, true, {{20, 10}, {130, 10}, {240, 10}, {20, 65}, {130, 65}}}),
    [](const auto& info) { return std::string(info.param.name); });
