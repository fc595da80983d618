// The browser's fingers and mouse as the one primary pointer, and page coordinates as pixels.
#include "engine/input/PrimaryPointer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using T = InputEvent::Type;

std::vector<T> Types(const std::vector<InputEvent>& events) {
    std::vector<T> out;
    for (const InputEvent& e : events)
        out.push_back(e.type);
    return out;
}

TEST(PrimaryPointer, TheFirstFingerOwnsThePressAndASecondOneNeverStealsIt) {
    PrimaryPointer p;
    std::vector<InputEvent> out;
    p.Down(7, {10, 20}, out);
    p.Down(8, {500, 500}, out);  // a second finger
    p.Move(8, {600, 600}, out);
    p.Move(7, {15, 25}, out);
    p.Up(8, {600, 600}, out);  // the second lifts: the first still holds
    ASSERT_EQ(p.owner(), 7);
    p.Up(7, {16, 26}, out);
    EXPECT_EQ(Types(out),
              (std::vector<T>{T::PointerMove, T::PointerDown, T::PointerMove, T::PointerMove, T::PointerUp}));
    EXPECT_EQ(out[1].pos, vec2(10, 20));
    EXPECT_EQ(out[2].pos, vec2(15, 25));
    EXPECT_EQ(out.back().pos, vec2(16, 26));
    for (const InputEvent& e : out)
        EXPECT_EQ(e.button, 0);

    // A finger still down when the owner lifted does not take over; the next new one does.
    out.clear();
    p.Move(8, {700, 700}, out);
    EXPECT_TRUE(out.empty());
    p.Down(9, {30, 40}, out);
    EXPECT_EQ(p.owner(), 9);
}

TEST(PrimaryPointer, TheMouseHoversAndPressesButNotWhileAFingerHolds) {
    PrimaryPointer p;
    std::vector<InputEvent> out;
    p.Move(PrimaryPointer::kMouse, {5, 5}, out);  // hover moves the pointer
    p.Down(1, {50, 50}, out);
    p.Down(PrimaryPointer::kMouse, {5, 5}, out);  // ignored: the finger holds it
    p.Move(PrimaryPointer::kMouse, {6, 6}, out);
    p.Up(PrimaryPointer::kMouse, {6, 6}, out);
    p.Up(1, {50, 50}, out);
    EXPECT_EQ(Types(out), (std::vector<T>{T::PointerMove, T::PointerMove, T::PointerDown, T::PointerUp}));
    EXPECT_FALSE(p.owner());
}

TEST(PrimaryPointer, PageCoordinatesFollowTheCanvasPixelsWithYUp) {
    struct Case {
        vec2 css, cssSize;
        glm::ivec2 canvas;
        vec2 px;
    };
    const Case cases[] = {
        {{0, 0}, {390, 844}, {1170, 2532}, {0, 2532}},        // top-left at DPR 3
        {{390, 844}, {390, 844}, {1170, 2532}, {1170, 0}},    // bottom-right
        {{100, 200}, {390, 844}, {1170, 2532}, {300, 1932}},  // DPR 3
        {{100, 200}, {400, 800}, {400, 800}, {100, 600}},     // DPR 1
        {{10, 10}, {0, 0}, {100, 100}, {10, 90}},             // no layout yet: unscaled
    };
    for (const Case& c : cases)
        EXPECT_EQ(CssToPixels(c.css, c.cssSize, c.canvas), c.px) << c.css.x << ", " << c.css.y;
}

TEST(PrimaryPointer, DomKeyCodes) {
    const std::pair<const char*, Key> cases[] = {
        {"KeyA", Key::A},
        {"KeyZ", Key::Z},
        {"Digit0", Key::Alpha0},
        {"Digit9", Key::Alpha9},
        {"Space", Key::Space},
        {"Enter", Key::Return},
        {"ArrowLeft", Key::LeftArrow},
        {"ShiftRight", Key::RightShift},
        {"Keya", Key::None},
        {"KeyAB", Key::None},
        {"F1", Key::None},
        {"", Key::None},
    };
    for (auto& [code, key] : cases)
        EXPECT_EQ(KeyFromDomCode(code), key) << code;
}

}  // namespace
}  // namespace engine
