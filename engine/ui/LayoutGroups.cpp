/*
 * Places the children of a layout group in a row or a grid. Both Arrange methods collect the
 * active children, measure the whole content, use the alignment to share out the free space and
 * hand each child to Place. Positions are worked out from the parent's top left with y down, and
 * Place converts them to the y-up form that RectTransform stores.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

const std::vector<std::pair<std::string, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

// Keeps the order of the transform's children, which decides their place in the row or grid.
// Inactive children and those without a RectTransform take up no slot.
std::vector<RectTransform*> LaidOutChildren(const Transform& t) {
    std::vector<RectTransform*> out;
    for (Transform* c : t.children())
        if (c->object().activeSelf())
            if (auto* rt = c->object().GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

// Fractions of the free space before the content: x 0 / 0.5 / 1, y from the top 0 / 0.5 / 1.
vec2 AlignmentOf(TextAnchor a) {
    // Relies on TextAnchor being numbered row by row from UpperLeft as 0: MiddleRight is then 5,
    // giving x = 1 and y = 0.5.
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

// Places a child whose top-left corner is `topLeft` (x right, y down from the parent's top-left).
void Place(RectTransform& child, vec2 topLeft, vec2 size) {
    // The pivot counts from the bottom, hence 1 - pivot.y. A 100 x 40 child at (10, 20) with a
    // centred pivot gets the position (60, -40).
    vec2 pos{topLeft.x + size.x * child.pivot.x, -(topLeft.y + size.y * (1 - child.pivot.y))};
    // Anchor (0, 1) is the parent's top left. Drive only stores the values; the child moves at its
    // next ApplyLayout.
    child.Drive({0, 1}, pos, size);
}

}  // namespace

void LayoutPadding::Describe(Fields<LayoutPadding>& f) {
    f.Field("left", &LayoutPadding::left);
    f.Field("right", &LayoutPadding::right);
    f.Field("top", &LayoutPadding::top);
    f.Field("bottom", &LayoutPadding::bottom);
}

void HorizontalLayoutGroup::Describe(Fields<HorizontalLayoutGroup>& f) {
    f.Field("padding", &HorizontalLayoutGroup::padding);
    f.Enum("childAlignment", &HorizontalLayoutGroup::childAlignment, kAnchors);
    f.Field("spacing", &HorizontalLayoutGroup::spacing);
    f.Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth);
    f.Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight);
}

void HorizontalLayoutGroup::Arrange() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    std::vector<RectTransform*> kids = LaidOutChildren(transform());
    if (kids.empty()) return;
    vec2 size = rt->size();
    vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    float n = static_cast<float>(kids.size());
    // With an inner width of 320, spacing 10 and three children, each share is (320 - 20) / 3 =
    // 100.
    float share = (inner.x - spacing * (n - 1)) / n;
    std::vector<vec2> sizes;
    float total = spacing * (n - 1);
    for (RectTransform* k : kids) {
        vec2 s = k->size();
        if (childControlWidth) s.x = share;
        if (childControlHeight) s.y = inner.y;
        sizes.push_back(s);
        total += s.x;
    }
    vec2 align = AlignmentOf(childAlignment);
    // The sizes had to be summed first to know the free space. It goes negative when the children
    // are too wide: left alignment then overflows to the right, centre alignment to both sides.
    float x = padding.left + (inner.x - total) * align.x;
    for (size_t i = 0; i < kids.size(); ++i) {
        float y = padding.top + (inner.y - sizes[i].y) * align.y;
        Place(*kids[i], {x, y}, sizes[i]);
        x += sizes[i].x + spacing;
    }
}

void GridLayoutGroup::Describe(Fields<GridLayoutGroup>& f) {
    f.Field("padding", &GridLayoutGroup::padding);
    f.Enum("childAlignment", &GridLayoutGroup::childAlignment, kAnchors);
    f.Field("cellSize", &GridLayoutGroup::cellSize);
    f.Field("spacing", &GridLayoutGroup::spacing);
    f.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

int GridLayoutGroup::columns(int childCount) const {
    if (constraintCount > 0) return constraintCount;
    RectTransform* rt = GetComponent<RectTransform>();
    float inner = rt ? rt->size().x - padding.left - padding.right : cellSize.x;
    // n cells need n - 1 gaps, so one extra gap is added to the width to make this a plain
    // division: (320 + 10) / (100 + 10) = 3. The lower bound on the divisor avoids a division by
    // zero.
    int fit = static_cast<int>(std::floor((inner + spacing.x) / std::max(1e-3f, cellSize.x + spacing.x)));
    // At least one column, because Arrange divides by the result.
    return std::clamp(fit, 1, std::max(1, childCount));
}

void GridLayoutGroup::Arrange() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    std::vector<RectTransform*> kids = LaidOutChildren(transform());
    if (kids.empty()) return;
    int n = static_cast<int>(kids.size());
    int cols = columns(n);
    // Rounds up: seven children in three columns take three rows.
    int rows = (n + cols - 1) / cols;
    // A fixed count may exceed the children; with five columns and three children only three are
    // aligned.
    int usedCols = std::min(cols, n);
    vec2 content{static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x,
                 static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    vec2 size = rt->size();
    vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    vec2 align = AlignmentOf(childAlignment);
    vec2 origin{padding.left + (inner.x - content.x) * align.x,
                padding.top + (inner.y - content.y) * align.y};
    for (int i = 0; i < n; ++i) {
        vec2 cell{static_cast<float>(i % cols), static_cast<float>(i / cols)};
        // In three columns child 4 lands in column 1, row 1. A short last row starts at the left
        // of the block under every alignment.
        Place(*kids[static_cast<size_t>(i)], origin + cell * (cellSize + spacing), cellSize);
    }
}

}  // namespace engine
