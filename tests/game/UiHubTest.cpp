/*
 * Drives the UI hub through its switches and methods, then reads the named scene objects to see
 * what the player would see. The fixture loads the hub before each test, so a test starts from the
 * hub's initial state and not from what an earlier one left open. Timed effects are checked just
 * before and just after their deadline. GameSeconds steps by scaled game time, while Frames steps
 * by rendered frames at 60 a second, which is how the slow motion tests tell the two clocks apart.
 */
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "enemies/EnemyBasic.h"
#include "engine/animation/Animator.h"
#include "engine/content/Types.h"
#include "engine/input/InputSystem.h"
#include "ui/FailedMenu.h"
#include "ui/TextFlow.h"

namespace {

using namespace engine;
using gametest::Hub;

class UiHub : public Hub {
  protected:
    void SetUp() override { LoadHub(); }
};

TEST_F(UiHub, CreationPublishesTheHubOpensTheSettingsAndHidesTheReloadMark) {
    EXPECT_EQ(UIController::instance.get(), ui);
    EXPECT_TRUE(Obj("Settings").activeSelf());
    EXPECT_EQ(PreferencesManager::instance.get(), prefs);
    EXPECT_FALSE(Get<Image>("Reload")->enabled());
}

TEST_F(UiHub, EachSwitchOpensAndClosesOnlyItsScreen) {
    // Switch actions by name, as buttons call them: {action, screen object}.
    const std::pair<const char*, const char*> cases[] = {
        {"PreferencesMenu", "Settings"},    {"MainMenu", "MainMenu"},    {"ArsenalMenu", "Arsenal"},
        {"GameplayMenu", "Gameplay"},       {"FailedMenu", "Failed"},    {"FinishMenu", "Finish"},
        {"LootboxOpenMenu", "LootboxOpen"}, {"NewGunOpenMenu", "NewGun"}};
    // Closes all the screens first, so that the second loop starts from a known state whatever the
    // hub opened on creation.
    for (auto [action, screen] : cases) {
        ASSERT_TRUE(Types::Invoke(*ui, action, 0)) << action;
        EXPECT_FALSE(Obj(screen).activeSelf()) << screen;
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(Types::Invoke(*ui, cases[i].first, 1));
        // Screens opened in earlier rounds stay open, so after round i exactly the screens 0 to i
        // are active. With i = 2, Settings, MainMenu and Arsenal are open and the other five
        // closed; a switch that touched a second screen would break the pattern.
        for (size_t j = 0; j < std::size(cases); ++j)
            EXPECT_EQ(Obj(cases[j].second).activeSelf(), j <= i)
                << cases[i].first << " opened; " << cases[j].second;
    }
}

TEST_F(UiHub, CodeFindsAScreenByItsTypeOpenOrClosed) {
    // Closed first, so the lookup has to find a screen whose object is inactive.
    ui->FailedMenu(false);
    EXPECT_EQ(ui->Screen<FailedMenu>(), ui->failedMenu.get());
    ui->Screen<FailedMenu>()->OpenCloseMenu(true);
    EXPECT_TRUE(Obj("Failed").activeSelf());
    EXPECT_EQ(ui->Screen<FailedMenu>(), ui->failedMenu.get());
    // A component type that is not one of the hub's screens gives null.
    EXPECT_EQ(ui->Screen<EnemyBasic>(), nullptr);
}

TEST_F(UiHub, OpeningTheNewWeaponScreenRaisesTheArsenalAlert) {
    ui->MainMenu(true);
    Frames(1);  // the menu's first frame hides the alert
    ASSERT_FALSE(Get<Image>("Alert")->enabled());
    ui->NewGunOpenMenu(true);
    EXPECT_TRUE(Get<Image>("Alert")->enabled());
}

TEST_F(UiHub, MoneyLabelsShowTheMoneyAsAFloat) {
    // The labels carry seven significant digits: 9999999 still fits and is written plainly, while
    // 12345678 has eight and turns into a rounded exponent form.
    for (auto [money, text] :
         {std::pair{0, "0"}, {12345, "12345"}, {9999999, "9999999"}, {12345678, "1.234568E+07"}}) {
        player.currentMoney = money;
        ui->UpdateMoneyInfo();
        EXPECT_EQ(Get<Text>("MoneyTop")->text, text);
        EXPECT_EQ(Get<Text>("MoneyShop")->text, text);
    }
    // With no labels listed the update has nothing to write, so the text of the loop's last case
    // must remain.
    ui->money.clear();
    player.currentMoney = 5;
    ui->UpdateMoneyInfo();
    EXPECT_EQ(Get<Text>("MoneyTop")->text, "1.234568E+07");
}

TEST_F(UiHub, TheAimMovesOnlyWhenActiveAndPulsesGreenOrRed) {
    Image* aim = Get<Image>("Aim");
    ui->SetAim(true, {540, 1170, 0});
    EXPECT_EQ(aim->transform().position(), vec3(540, 1170, 0));
    ui->SetAim(false, {10, 10, 0});
    EXPECT_EQ(aim->transform().position(), vec3(540, 1170, 0));

    ui->SetAimColorAndPulse(true);
    EXPECT_TRUE(aim->GetComponent<Animator>()->GetBool("pulse"));
    EXPECT_EQ(aim->color, (Color{0, 1, 0, 1}));
    ui->SetAimColorAndPulse(false);
    EXPECT_FALSE(aim->GetComponent<Animator>()->GetBool("pulse"));
    EXPECT_EQ(aim->color, (Color{1, 0, 0, 1}));
}

TEST_F(UiHub, TheBloodOverlayRunsOnceAtATimeForHalfASecondOfGameTime) {
    Object& blood = Obj("Blood");
    ui->BloodHit();
    EXPECT_TRUE(blood.activeSelf());
    EXPECT_TRUE(ui->isBloodRunning());
    EXPECT_TRUE(blood.GetComponent<Animator>()->GetBool("hit"));
    GameSeconds(0.3f);
    ui->BloodHit();  // ignored: neither restarts nor lengthens the overlay
    // 0.48 s after the first hit the overlay is still up, and at 0.53 s it is gone. Had the second
    // hit restarted it, it would have lasted until 0.8 s.
    GameSeconds(0.18f);
    EXPECT_TRUE(blood.activeSelf());
    GameSeconds(0.05f);
    EXPECT_FALSE(blood.activeSelf());
    EXPECT_FALSE(ui->isBloodRunning());

    // Slow motion stretches it in real time: 0.5 s of game time at 0.3 is about 1.67 s.
    Time::SetScale(0.3f);
    ui->BloodHit();
    // 96 frames give 0.48 s of game time at this scale and 102 give 0.51 s, on either side of the
    // half second.
    Frames(96);  // 1.6 s
    EXPECT_TRUE(blood.activeSelf());
    Frames(6);  // 1.7 s
    EXPECT_FALSE(blood.activeSelf());
}

TEST_F(UiHub, TheLootBoxBlinkFlashesOpaqueAfterOnePointNineSecondsForOneSecond) {
    Image* blink = Get<Image>("Blink");
    blink->color = {0.2f, 0.4f, 0.6f, 0.25f};
    ui->LootboxOpenMenu(true);
    EXPECT_TRUE(blink->enabled());
    GameSeconds(1.85f);
    EXPECT_EQ(blink->color.a, 0.25f);
    GameSeconds(0.1f);
    EXPECT_EQ(blink->color, (Color{0.2f, 0.4f, 0.6f, 1}));
    ui->LootboxOpenMenu(false);  // closing early does not cancel the flash
    // Now 2.95 s after the opening, past the end at 2.9 s. Only alpha has changed on the way, from
    // 0.25 to 1 to 0; the colour channels keep their values.
    GameSeconds(1.0f);
    EXPECT_EQ(blink->color, (Color{0.2f, 0.4f, 0.6f, 0}));
    EXPECT_FALSE(blink->enabled());
}

TEST_F(UiHub, TwoOpeningsRunTwoBlinksEachOnItsOwnSchedule) {
    Image* blink = Get<Image>("Blink");
    ui->LootboxOpenMenu(true);
    GameSeconds(1.0f);
    ui->LootboxOpenMenu(true);
    // The first blink is opaque from 1.9 to 2.9 s and the second, started at 1 s, from 2.9 to 3.9
    // s.
    GameSeconds(1.0f);  // t = 2: the first is opaque
    EXPECT_EQ(blink->color.a, 1);
    GameSeconds(1.0f);  // t = 3: the first has hidden it, the second made it opaque again
    EXPECT_EQ(blink->color.a, 1);
    // The first blink's end disabled the image, and the second sets only the alpha when it
    // flashes, so the image stays disabled.
    EXPECT_FALSE(blink->enabled());
    GameSeconds(1.0f);  // t = 4: the second ends
    EXPECT_EQ(blink->color.a, 0);
}

TEST_F(UiHub, FloatingTextsSitAtTheSpawnPointAndGoAwayAfterOneSecond) {
    Transform& spawn = Obj("FlowSpawn").transform();
    ui->InitTextFlow("DOUBLE KILL", Color{0, 1, 0, 1});
    // A Ref turns false once its object is destroyed, which is how the checks below see a text go
    // away.
    Ref<TextFlow> first = ui->lastTextFlow();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform().parent(), &spawn);
    EXPECT_EQ(first->transform().localPosition(), vec3(0));
    EXPECT_EQ(first->myText->text, "DOUBLE KILL");

    GameSeconds(0.5f);
    ui->InitTextFlow("DOUBLE KILL", Color{0, 1, 0, 1});
    Ref<TextFlow> second = ui->lastTextFlow();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    ui->GameplayMenu(false);  // destroys only the later one
    EXPECT_FALSE(second);
    EXPECT_TRUE(first);
    // The first text is now 0.95 s old, and 1.05 s after the next step: the second text neither
    // renewed nor shortened its life.
    GameSeconds(0.45f);
    EXPECT_TRUE(first);
    GameSeconds(0.1f);
    EXPECT_FALSE(first);
}

TEST_F(UiHub, SlowMotionStretchesAFloatingTextsLife) {
    Time::SetScale(0.3f);
    ui->InitTextFlow("DOUBLE KILL", Color{0, 1, 0, 1});
    Ref<TextFlow> text = ui->lastTextFlow();
    Frames(192);  // 3.2 s of real time, 0.96 s of game time
    EXPECT_TRUE(text);
    // 204 frames in all are 3.4 s of real time and 1.02 s of game time, just past the text's one
    // second.
    Frames(12);
    EXPECT_FALSE(text);
}

TEST_F(UiHub, WithoutATemplateNoTextIsMadeAndTheLastOneIsKept) {
    ui->InitTextFlow("DOUBLE KILL", Color{0, 1, 0, 1});
    TextFlow* last = ui->lastTextFlow();
    // The object count shows that nothing was created, which the unchanged last text alone would
    // not prove.
    const size_t objects = world.objectCount();
    ui->textFlowPrefab = nullptr;
    ui->InitTextFlow("again", Color{0, 1, 0, 1});
    EXPECT_EQ(ui->lastTextFlow(), last);
    EXPECT_EQ(world.objectCount(), objects);
}

TEST_F(UiHub, KeysQAndWOpenAndCloseTheLootBoxScreen) {
    ScriptedInput& keys = *world.GetSystem<InputSystem>()->scripted();
    // Scripted keys take effect in the frame that follows, so each step needs its Frames(1) before
    // the check.
    keys.Next().KeyDown(Key::Q);
    Frames(1);
    EXPECT_TRUE(Obj("LootboxOpen").activeSelf());
    EXPECT_TRUE(Get<Image>("Blink")->enabled());  // opened through the switch, so it blinks
    keys.Next().KeyUp(Key::Q).KeyDown(Key::W);
    Frames(1);
    EXPECT_FALSE(Obj("LootboxOpen").activeSelf());
}

}  // namespace
