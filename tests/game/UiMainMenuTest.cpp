/*
 * Tests two screens that build rows of small pieces from game data: the main menu's level bars and
 * the gameplay screen's bullet icons. Each row is rebuilt by an explicit call, so a test changes
 * the player or weapon data first and then calls the builder. Old pieces are dead to their Ref
 * handles at once, but a frame has to pass before the children are counted. The rest covers the
 * menu's weapon button, alert and navigation.
 */
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "ui/BulletGameplay.h"
#include "ui/LevelPointBar.h"

namespace {

using namespace engine;
using gametest::Hub;

class UiMainMenu : public Hub {
  protected:
    // No frame is run here, so each test decides when the menu's first frame happens; the alert
    // test depends on it.
    void SetUp() override {
        LoadHub();
        menu = ui->mainMenu.get();
        ui->MainMenu(true);
    }
    std::vector<Color> BarColours() {
        std::vector<Color> out;
        for (auto& bar : menu->bars())
            out.push_back(bar->myImage->color);
        return out;
    }
    MainMenu* menu = nullptr;
};

TEST_F(UiMainMenu, BarsAreWonCurrentAndFutureAroundTheCurrentLevel) {
    const Color done = menu->completeColor, now = menu->currentColor, later = menu->futureColor;
    struct Case {
        int level;
        std::vector<Color> colours;
    };
    // The level is a zero-based index into a world of five: at 2, bars 0 and 1 are won, bar 2 is
    // current, and 3 and 4 lie ahead. The cases at 0 and 4 cover the ends, where one of the groups
    // is empty.
    const Case cases[] = {{0, {now, later, later, later, later}},
                          {2, {done, done, now, later, later}},
                          {4, {done, done, done, done, now}}};
    for (const Case& c : cases) {
        player.currentLevelInWorld = c.level;
        menu->CreateAndSetLevelDataProgressBars(core->worlds[0]);
        EXPECT_EQ(BarColours(), c.colours) << "current level " << c.level;
    }
    // The end labels count from one and span the whole world, whichever level is current.
    EXPECT_EQ(Get<Text>("First")->text, "1");
    EXPECT_EQ(Get<Text>("Last")->text, "5");
}

TEST_F(UiMainMenu, TheLevelTextIsTheOverallLevelNumber) {
    // levelProgress counts finished levels across worlds, so 41 reads as level 42 even though this
    // world has only two levels.
    for (auto [progress, text] : {std::pair{0, "LV.1"}, {41, "LV.42"}}) {
        player.levelProgress = progress;
        menu->CreateAndSetLevelDataProgressBars(core->worlds[1]);
        EXPECT_EQ(Get<Text>("Current")->text, text);
    }
    EXPECT_EQ(Get<Text>("Last")->text, "2");
}

TEST_F(UiMainMenu, RefillingReplacesTheBarsUnderTheField) {
    Transform& field = Obj("Bars").transform();
    menu->CreateAndSetLevelDataProgressBars(core->worlds[0]);
    // Copied before the refill, because the menu's own list is replaced and could no longer show
    // what became of the old bars.
    std::vector<Ref<LevelPointBar>> earlier = menu->bars();
    menu->CreateAndSetLevelDataProgressBars(core->worlds[1]);
    for (auto& bar : earlier)
        EXPECT_FALSE(bar);
    Frames(1);
    // Two children, not seven: the five bars of the first world must be gone. The order matters
    // too, since child i has to be bar i.
    ASSERT_EQ(field.childCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(field.GetChild(i), &menu->bars()[static_cast<size_t>(i)]->transform());
}

TEST_F(UiMainMenu, TheLootBoxMarkShowsOnLevelsThatGiveABox) {
    menu->CreateAndSetLevelDataProgressBars(core->worlds[0]);
    for (size_t j = 0; j < 5; ++j)
        EXPECT_EQ(menu->bars()[j]->lootbox->activeSelf(), j == 3) << "level " << j;
}

TEST_F(UiMainMenu, TheArsenalButtonShowsTheCurrentWeaponAndTheAlertUntilStart) {
    player.currentWeapon = &guns[1];
    menu->ToShopGunSpriteChange();
    EXPECT_EQ(Get<Image>("ShopButton")->sprite, &icons[1]);

    Image* alert = Get<Image>("Alert");
    Frames(1);
    EXPECT_FALSE(alert->enabled());  // hidden before the first frame
    // Raised only after the first frame, because that frame switches the alert off and would hide
    // an earlier one.
    menu->RedAlert();
    EXPECT_TRUE(alert->enabled());
    menu->StartGame();  // no level is loaded, so the director starts nothing
    EXPECT_FALSE(alert->enabled());
    EXPECT_FALSE(menu->object().activeSelf());
}

TEST_F(UiMainMenu, ItsButtonsOpenTheSettingsAndTheArsenal) {
    // The settings are open from creation, so they are closed first; otherwise the check below
    // would pass without the button doing anything.
    ui->PreferencesMenu(false);
    menu->OpenPreferencesMenu();
    EXPECT_TRUE(Obj("Settings").activeSelf());
    EXPECT_FALSE(menu->object().activeSelf());

    // The previous button closed the menu, so it is reopened to let the next check see it close
    // again.
    ui->MainMenu(true);
    menu->OpenShopArsenalMenu();
    EXPECT_TRUE(Obj("Arsenal").activeSelf());
    EXPECT_FALSE(menu->object().activeSelf());
}

class UiGameplay : public Hub {
  protected:
    void SetUp() override {
        LoadHub();
        display = ui->gameplayMenu.get();
        ui->GameplayMenu(true);
    }
    GameplayMenu* display = nullptr;
};

TEST_F(UiGameplay, TheRowIsRebuiltForEachWeaponWithEveryIconArmed) {
    Transform& row = Obj("Bullets").transform();
    guns[0].ammo = 12;
    display->CreateBullets();
    EXPECT_EQ(display->icons().size(), 12u);
    // The second build must replace the twelve icons, leaving six children and not eighteen.
    guns[0].ammo = 6;
    display->CreateBullets();
    Frames(1);
    ASSERT_EQ(row.childCount(), 6);
    ASSERT_EQ(display->icons().size(), 6u);
    for (auto& icon : display->icons())
        EXPECT_TRUE(icon && icon->armed->enabled());

    for (auto& icon : display->icons())
        icon->SelectAsArmed(false);
    // With every icon unarmed the answer is still true for either argument, so the icons do not
    // decide whether a shot is possible.
    EXPECT_TRUE(display->CheckPossibilityToShoot(false));
    EXPECT_TRUE(display->CheckPossibilityToShoot(true));
    // Reloading arms the icons already in the row; no rebuild is needed.
    display->ReloadBullets();
    for (auto& icon : display->icons())
        EXPECT_TRUE(icon->armed->enabled());

    // A weapon with no ammo gives an empty row, which must be accepted rather than leave the old
    // icons behind.
    guns[0].ammo = 0;
    display->CreateBullets();
    EXPECT_TRUE(display->icons().empty());
    EXPECT_TRUE(display->CheckPossibilityToShoot(false));
}

TEST_F(UiGameplay, TheFieldHidesAndShows) {
    display->ShowBulletField(false);
    EXPECT_FALSE(Obj("BulletField").activeSelf());
    display->ShowBulletField(true);
    EXPECT_TRUE(Obj("BulletField").activeSelf());
}

}  // namespace
