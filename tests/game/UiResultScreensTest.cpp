/*
 * Follows the end of a level through the win, loss and new weapon screens, and back to the main
 * menu or into a loot box. A win runs in a fixed order: open the screen, fill its texts from the
 * old progress, then start the timed fill. Continue acts on the fill's target rather than on what
 * the bar shows, and either saves the new progress or spends a full bar on a box. Leaving for the
 * menu goes through the director's darkening, so those tests wait 0.7 s before checking the
 * screens.
 */
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using namespace engine;
using gametest::Hub;

class UiWinScreen : public Hub {
  protected:
    void SetUp() override {
        LoadHub();
        Frames(1);  // first frames: the stored record is written
        finish = ui->finishMenu.get();
    }
    /// The director's part of a win: open the screen, fill its texts, start the fill.
    void Win(float chest, float points, bool lootbox) {
        // Set before the screen opens, since both the shown progress and the fill start from this
        // value.
        player.chestDropProgress = chest;
        ui->FinishMenu(true);
        finish->SetParameters(100);
        finish->AddExpToLootboxProgress(points, lootbox);
    }
    std::string Percent() { return Get<Text>("Percent")->text; }
    float Fill() { return Get<Image>("Bar")->fillAmount; }
    FinishMenu* finish = nullptr;
};

TEST_F(UiWinScreen, SetParametersShowsTheLevelWonThePaymentAndTheOldProgress) {
    player.levelProgress = 7;
    player.chestDropProgress = 90;
    ui->FinishMenu(true);
    finish->SetParameters(100);
    EXPECT_EQ(Get<Text>("Level")->text, "Level 8");
    EXPECT_EQ(Get<Text>("Money")->text, "+100");
    // Before the fill the text is the bare number; the percent sign arrives with the first step.
    EXPECT_EQ(Percent(), "90");
    EXPECT_FLOAT_EQ(Fill(), 0.9f);
}

TEST_F(UiWinScreen, TheBarFillsInFiftyStepsAndContinueSavesTheNewProgress) {
    Win(90, 5, false);
    EXPECT_TRUE(finish->expInProgress);
    // The target is known at once: 90 + 5 = 95, reached in steps of 5 / 50 = 0.1. The first step
    // has already run when the call returns.
    EXPECT_EQ(finish->currentProgress(), 95);
    EXPECT_EQ(Percent(), "90%");  // first step: 90.1
    GameSeconds(1.8f);
    EXPECT_FALSE(finish->expInProgress);
    EXPECT_EQ(Percent(), "95%");
    EXPECT_NEAR(Fill(), 0.95f, 1e-5f);

    finish->Continue();
    EXPECT_EQ(player.chestDropProgress, 95);
    EXPECT_EQ(Stored().playerInfo.chestProgress, 95);
    EXPECT_TRUE(finish->object().activeSelf());  // the director closes it after darkening
    EXPECT_FALSE(Obj("LootboxOpen").activeSelf());
    GameSeconds(0.7f);
    EXPECT_FALSE(finish->object().activeSelf());
    EXPECT_TRUE(Obj("MainMenu").activeSelf());
    EXPECT_FALSE(Obj("NewGun").activeSelf());
}

TEST_F(UiWinScreen, AFullBarStopsAtOneHundredAndContinueOpensABoxAndSavesZero) {
    struct Case {
        float chest, points;
        bool lootbox;
        float final;
    };
    // A loot box win adds 100 in place of the points, so 60 becomes 160 and not 165. The target
    // may pass 100, but the bar and its text stop there.
    for (const Case& c : {Case{98, 5, false, 103}, Case{0, 5, true, 100}, Case{60, 5, true, 160}}) {
        player.currentWeapon = &guns[0];
        // Each round unlocks a weapon and makes it current, so the locks are reset to keep guns[2]
        // the first locked one every time.
        for (size_t i = 0; i < guns.size(); ++i)
            guns[i].isAvalable = i < 2;
        Win(c.chest, c.points, c.lootbox);
        EXPECT_EQ(finish->currentProgress(), c.final);
        GameSeconds(1.8f);
        EXPECT_EQ(Percent(), "100%");
        EXPECT_EQ(Fill(), 1);

        finish->Continue();
        // What lies above 100 is dropped, not carried over: 103 leaves 0, not 3.
        EXPECT_EQ(player.chestDropProgress, 0);
        EXPECT_FALSE(finish->object().activeSelf());
        EXPECT_TRUE(Obj("LootboxOpen").activeSelf());
        EXPECT_EQ(player.currentWeapon, &guns[2]);  // the first locked weapon
        const SaveData saved = Stored();
        EXPECT_EQ(saved.playerInfo.chestProgress, 0);
        EXPECT_EQ(saved.playerInfo.currentWeaponName, "Rifle");
        EXPECT_TRUE(saved.weaponInfo[2].isAvalable);
        EXPECT_EQ(Get<ClipPlayer>("Box")->current(), Get<ClipPlayer>("Box")->clips[0]);
        GameSeconds(2.1f);
        EXPECT_TRUE(Obj("NewGun").activeSelf());
        EXPECT_EQ(Get<Text>("Name")->text, "Rifle");
        EXPECT_EQ(Get<Image>("Picture")->sprite, &icons[2]);
        // Both screens are closed so that the next round's checks cannot pass on what this round
        // left open.
        ui->NewGunOpenMenu(false);
        ui->LootboxOpenMenu(false);
    }
}

TEST_F(UiWinScreen, TheTextClimbsThroughTheWholePercents) {
    Win(0, 5, false);
    std::vector<std::string> seen{Percent()};
    // Only changes of text are recorded, over two seconds of frames. A step is 0.1 percent, so no
    // whole percent may be skipped or come back.
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        if (Percent() != seen.back()) seen.push_back(Percent());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0%", "1%", "2%", "3%", "4%", "5%"}));
}

TEST_F(UiWinScreen, ContinueDuringTheFillActsOnTheFinalProgress) {
    Win(97, 5, false);
    GameSeconds(0.1f);
    EXPECT_EQ(Percent(), "97%");
    // The text still says 97%, but the target is 102, so this counts as a full bar.
    finish->Continue();
    EXPECT_TRUE(Obj("LootboxOpen").activeSelf());
    EXPECT_EQ(player.chestDropProgress, 0);
}

TEST_F(UiWinScreen, ASecondFillDuringTheFirstIsIgnoredAndReopeningResetsTheGuard) {
    Win(10, 5, false);
    // If this call were accepted the target would rise by 100; it has to stay at 10 + 5.
    finish->AddExpToLootboxProgress(50, true);
    EXPECT_EQ(finish->currentProgress(), 15);
    GameSeconds(0.5f);
    ui->FinishMenu(false);  // the fill ends with its screen
    // Closing the screen stops the fill before it can clear the flag. Opening must therefore clear
    // it, or every later fill would be ignored as a second one.
    EXPECT_TRUE(finish->expInProgress);
    ui->FinishMenu(true);
    EXPECT_FALSE(finish->expInProgress);
    EXPECT_EQ(Get<ClipPlayer>("Box")->current(), Get<ClipPlayer>("Box")->clips[1]);
}

class UiLossScreen : public Hub {
  protected:
    void SetUp() override {
        LoadHub();
        Frames(1);
    }
};

TEST_F(UiLossScreen, FadesInOverAFifthOfASecondWithTheLevelLost) {
    player.levelProgress = 7;
    ui->FailedMenu(true);
    FailedMenu* failed = ui->failedMenu.get();
    CanvasGroup* group = failed->GetComponent<CanvasGroup>();
    EXPECT_EQ(Get<Text>("FailedLevel")->text, "Level 8");  // the win screen's text for the same level
    EXPECT_EQ(group->alpha, 0);
    EXPECT_TRUE(failed->isFading());
    GameSeconds(0.1f);
    // Halfway through the fade the alpha is near 0.5; the wide band leaves room for where the
    // frames fall. At 0.22 s it must be exactly 1.
    EXPECT_GT(group->alpha, 0.3f);
    EXPECT_LT(group->alpha, 0.7f);
    GameSeconds(0.12f);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_FALSE(failed->isFading());

    failed->ReturnToMenu();
    GameSeconds(0.7f);
    EXPECT_FALSE(failed->object().activeSelf());
    EXPECT_TRUE(Obj("MainMenu").activeSelf());
}

TEST_F(UiLossScreen, TheNewWeaponScreenShowsTheWeaponAndReturnsToTheMenu) {
    ui->NewGunOpenMenu(true);
    NewGunMenu* screen = ui->newGunMenu.get();
    screen->SetGun(&guns[4]);
    EXPECT_EQ(Get<Text>("Name")->text, "Bow");
    EXPECT_EQ(Get<Image>("Picture")->sprite, &icons[4]);
    screen->Continue();
    GameSeconds(0.7f);
    EXPECT_FALSE(screen->object().activeSelf());
    EXPECT_TRUE(Obj("MainMenu").activeSelf());
}

}  // namespace
