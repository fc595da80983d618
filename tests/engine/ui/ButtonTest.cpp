/*
 * Drives a button through pointer gestures and checks what reaches the action it names. Build
 * makes a receiver, a button and, where the case asks, a mask over it; Frame then feeds one
 * pointer state per world step. An idle frame comes before the first press, so that the elements
 * have their rectangles by then. Results are read from the receiver's list, the image's tint, and
 * the UI system's own Raycast and ButtonAt.
 */
#include "UiFixture.h"
#include "engine/content/Types.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Keeps the argument of each call, so a test can check both how often and with what the action
// ran. Describe publishes Hit under the string that Build puts in the button's action.
struct Clicks final : Component {
    std::vector<int> got;
    void Hit(int v) { got.push_back(v); }
    static void Describe(Fields<Clicks>& f) { f.Action("Hit", &Clicks::Hit); }
};

struct PressCase {
    const char* name;
    vec2 downAt, upAt;
    bool mask = false;  // a full-screen image above the button
    bool maskTakesPresses = true;
    bool maskGroupBlocks = true;  // the mask's canvas group lets presses through when false
    bool buttonGroupInteractable = true;
    int clicks = 0;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

struct ButtonPress : UiFixture, ::testing::WithParamInterface<PressCase> {
    Clicks* receiver = nullptr;
    Button* button = nullptr;
    Image* image = nullptr;
    void Build(const PressCase& c) {
        Types::RegisterComponent<Clicks>("UiTestClicks");
        Object& r = Object::Create("Receiver");
        receiver = &r.AddComponent<Clicks>();
        auto& rt = Element("Start", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
        image = &rt.object().AddComponent<Image>();
        button = &rt.object().AddComponent<Button>();
        button->target = &r;
        button->action = "Hit";
        button->intArgument = 7;
        // The group sits on the button's own object, so it governs the button without a parent
        // element in between.
        if (!c.buttonGroupInteractable) rt.object().AddComponent<CanvasGroup>().interactable = false;
        if (c.mask) {
            // Anchors from 0 to 1 with a zero size stretch the mask over the whole canvas. It is
            // created after the button as a later sibling, which puts it on top.
            auto& m = Element("Dark", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
            m.object().AddComponent<Image>().raycastTarget = c.maskTakesPresses;
            if (!c.maskGroupBlocks) m.object().AddComponent<CanvasGroup>().blocksRaycasts = false;
        }
    }
};

}  // namespace

// The button sits at the screen centre: 400 x 200 around (540, 1170).
TEST_P(ButtonPress, APressAndReleaseOnTheButtonCallsItsAction) {
    const PressCase& c = GetParam();
    Build(c);
    Frame({});  // first layout
    Frame({true, true, false, c.downAt});
    // A held frame halfway between the two points, with neither edge set: for release_outside it
    // is at (540, 1335), already off the button, whose top is at 1270.
    Frame({false, true, false, (c.downAt + c.upAt) * 0.5f});
    Frame({false, false, true, c.upAt});
    EXPECT_EQ(receiver->got.size(), static_cast<size_t>(c.clicks));
    for (int v : receiver->got)
        EXPECT_EQ(v, 7);
}

// The rectangle runs over x 340..740 and y 1070..1270, so corner_inside presses and releases one
// pixel inside two opposite corners, and y 1500 is well above it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPress,
    ::testing::Values(
        PressCase{"press_and_release_on_it", {540, 1170}, {600, 1200}, false, true, true, true, 1},
        PressCase{"release_outside", {540, 1170}, {540, 1500}, false, true, true, true, 0},
        PressCase{"press_outside_release_on_it", {540, 1500}, {540, 1170}, false, true, true, true, 0},
        PressCase{"opaque_mask_on_top", {540, 1170}, {540, 1170}, true, true, true, true, 0},
        PressCase{"mask_that_takes_no_presses", {540, 1170}, {540, 1170}, true, false, true, true, 1},
        PressCase{"mask_group_not_blocking", {540, 1170}, {540, 1170}, true, true, false, true, 1},
        PressCase{"group_not_interactable", {540, 1170}, {540, 1170}, false, true, true, false, 0},
        PressCase{"corner_inside", {341, 1071}, {739, 1269}, false, true, true, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// TEST_F gives no parameter, so GetParam must not be called here; Build takes its case directly.
TEST_F(ButtonPress, PressedLookWhileHeldAndAPressWithinOneFrameClicks) {
    Build({});
    Frame({});
    Frame({true, true, false, {540, 1170}});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->tint, button->pressedColor);
    Frame({false, false, true, {540, 1170}});
    EXPECT_EQ(image->tint, (Color{1, 1, 1, 1}));
    EXPECT_EQ(receiver->got.size(), 1u);
    // Both edges arrive in one pointer state, so the press and the click have to be handled in the
    // same step.
    Frame({true, true, true, {540, 1170}});  // down and up between two frames
    EXPECT_EQ(receiver->got.size(), 2u);
    button->object().SetActive(false);
    Frame({true, true, true, {540, 1170}});
    EXPECT_EQ(receiver->got.size(), 2u) << "an inactive button takes no presses";
    EXPECT_EQ(ui->Raycast({540, 1170}), nullptr);
}

// The UI reports what is under the pointer but never hides the press from anyone else.
TEST_F(ButtonPress, RaycastFindsTheTopmostGraphic) {
    Build({"mask", {}, {}, true});
    Frame({});
    Graphic* top = ui->Raycast({540, 1170});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->object().name(), "Dark");
    // The mask wins the raycast and carries no button, so the answer is null and not the button
    // below it.
    EXPECT_EQ(ui->ButtonAt({540, 1170}), nullptr);
}
