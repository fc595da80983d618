// A button that opens a group of buttons in place of others, and closes when one is picked.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// On a 1080 x 2340 screen: the opener at the bottom left, its one member at the top left, and two
// buttons it hides while open at the right (one of them a panel already hidden when it opens).
struct Groups : ::testing::Test {
    World world;
    InputSystem* input = nullptr;
    Object* canvas = nullptr;
    ButtonGroup* group = nullptr;
    Object *member = nullptr, *other = nullptr, *away = nullptr;

    Object& Square(const char* name, vec2 centre, Transform* parent = nullptr) {
        Object& o = Object::Create(name, parent ? parent : &canvas->transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = centre - vec2(100, 100);
        rt.sizeDelta = {200, 200};
        o.AddComponent<Image>();
        o.AddComponent<Button>();
        return o;
    }
    void SetUp() override {
        Screen::SetSize(1080, 2340);
        world.CreateScene("ui");
        input = &world.AddSystem(std::make_unique<InputSystem>());
        world.AddSystem(std::make_unique<UiSystem>());
        canvas = &Object::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Object& panel = Object::Create("Members", &canvas->transform());
        auto& full = panel.AddComponent<RectTransform>();
        full.anchorMin = {0, 0};
        full.anchorMax = {1, 1};
        full.sizeDelta = {0, 0};
        member = &Square("Member", {200, 2000}, &panel.transform());
        other = &Square("Other", {900, 200});
        away = &Square("Away", {900, 600});
        away->SetActive(false);
        Object& opener = Object::Create("Opener", &canvas->transform());
        {
            auto& rt = opener.AddComponent<RectTransform>();
            rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
            rt.anchoredPosition = {100, 100};
            rt.sizeDelta = {200, 200};
            opener.AddComponent<Image>();
            opener.AddComponent<Button>();
        }
        group = &opener.AddComponent<ButtonGroup>();
        group->members = &panel;
        group->hides = {other, away};
        Step();
    }
    void Tap(vec2 at) {
        input->scripted()->Next().PointerDown(at.x, at.y).PointerUp();
        Step();
        Step();
    }
    void Step() { world.Step(1.0f / 60); }
};

}  // namespace

TEST_F(Groups, TheOpenerShowsItsMembersInPlaceOfWhatItHidesAndAPickPutsThemBack) {
    EXPECT_FALSE(member->activeInHierarchy()) << "closed at the start";
    EXPECT_TRUE(other->activeSelf());

    Tap({200, 200});
    EXPECT_TRUE(group->isOpen());
    EXPECT_TRUE(member->activeInHierarchy());
    EXPECT_FALSE(other->activeSelf());
    EXPECT_FALSE(away->activeSelf());

    Tap({200, 2000});  // the member: picked, so the group closes
    EXPECT_FALSE(group->isOpen());
    EXPECT_FALSE(member->activeInHierarchy());
    EXPECT_TRUE(other->activeSelf());
    EXPECT_FALSE(away->activeSelf()) << "only what the group hid comes back";

    Tap({200, 200});
    Tap({200, 200});  // the opener again closes it
    EXPECT_FALSE(group->isOpen());
    EXPECT_TRUE(other->activeSelf());

    Tap({200, 200});
    group->object().SetActive(false);
    EXPECT_TRUE(other->activeSelf()) << "a group put away closes and gives back what it hid";
    EXPECT_FALSE(member->activeInHierarchy());
}
