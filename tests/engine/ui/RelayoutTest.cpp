/*
 * Checks that the UI lays a canvas out only when something on it changed, by watching the
 * layoutsRun counter around single frames. The fixture builds a panel with an image and a label
 * and runs one frame, so each test starts from a settled canvas. One test applies a list of
 * changes and expects exactly one layout for each; the other checks that presses work without a
 * fresh layout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct Relayout : UiFixture {
    Image* image = nullptr;
    Text* label = nullptr;
    Object* panel = nullptr;
    void SetUp() override {
        // The base SetUp makes the world, the UI system and the canvas that Element needs, so it
        // has to run first.
        UiFixture::SetUp();
        panel = &Element("Panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).object();
        image = &Element("Bar", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40})
                     .object()
                     .AddComponent<Image>();
        // Lies 100 above the bar's centre and covers y 1230..1310, clear of the bar's 1150..1190,
        // so a press at the bar's centre does not meet the label.
        label = &Element("Label", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {400, 80})
                     .object()
                     .AddComponent<Text>();
        label->text = "12";
        Frame({});
    }
};

}  // namespace

// Nothing changed: the canvas is not laid out again and draws the same triangles. Each change a
// game or an animation makes lays it out again, once.
TEST_F(Relayout, OnlyACanvasThatChangedIsLaidOutAgain) {
    const size_t vertices = ui->overlay().vertices.size();
    const long before = ui->layoutsRun();
    Frame({});
    Frame({});
    EXPECT_EQ(ui->layoutsRun(), before);
    EXPECT_EQ(ui->overlay().vertices.size(), vertices);

    // The changes run in this order on the same objects and are not undone, so an entry must still
    // have a visible effect after those before it; the bar, for instance, is moved before it is
    // disabled.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"text", [&] { label->text = "13"; }},
        {"colour",
         [&] {
             image->color = {1, 0, 0, 1};
         }},
        {"fill",
         [&] {
             image->filled = true;
             image->fillAmount = 0.5f;
         }},
        {"moved by code",
         [&] {
             image->transform().SetLocalPosition({10, 20, 0});
         }},
        {"anchored position",
         [&] {
             image->rectTransform()->anchoredPosition = {5, 5};
         }},
        {"child deactivated", [&] { label->object().SetActive(false); }},
        {"graphic disabled", [&] { image->SetEnabled(false); }},
        {"group faded", [&] { panel->AddComponent<CanvasGroup>().alpha = 0.5f; }},
        {"screen resized", [&] { Screen::SetSize(720, 1560); }},
    };
    for (const auto& [what, change] : changes) {
        const long runs = ui->layoutsRun();
        change();
        Frame({});
        // The first frame must add exactly one layout and the second none, which shows that the
        // change was noticed and then settled.
        EXPECT_EQ(ui->layoutsRun(), runs + 1) << what;
        Frame({});
        EXPECT_EQ(ui->layoutsRun(), runs + 1) << what << " (once)";
    }
}

// A press still reaches a button on a canvas that was not laid out again.
TEST_F(Relayout, AnUnchangedCanvasStillTakesPresses) {
    auto& b = image->object().AddComponent<Button>();
    int clicks = 0;
    b.AddListener([&] { ++clicks; });
    Frame({});
    // Read after a frame that absorbs the layout caused by adding the button, so later growth
    // comes from the press alone.
    const long runs = ui->layoutsRun();
    const vec3 at = image->transform().position();
    PointerState p;
    p.position = vec2(at);
    p.down = true;
    p.held = true;
    Frame(p);
    // Held stays true in the release frame; the up edge is what ends the press.
    p.down = false;
    p.up = true;
    Frame(p);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(ui->layoutsRun(), runs) << "the pressed look lays the canvas out again";
}
