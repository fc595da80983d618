// The magazine field of the gameplay screen: a full row at the level's start and at each zone, one
// icon spent for each round the held rig fires, all back as it reloads, shots never refused, and a
// row that fits any magazine with the rounds left as a number beside it.
#include <algorithm>
#include <string>

#include "CombatWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/BulletGameplay.h"
#include "ui/GameplayMenu.h"
#include "ui/UIController.h"

namespace {

using combat::CombatWorld;
using engine::RectTransform;
using engine::vec3;

class AmmoField : public CombatWorld {
  protected:
    GameplayMenu& Field() { return *UIController::instance->gameplayMenu; }
    int Armed() { return Field().ArmedCount(); }
    std::string Count() { return Field().countText->text; }
    bool Shown() { return Field().bulletsCountField->activeSelf(); }
    size_t Shots() { return player().bulletsDelete.size(); }
    /// Holds the finger on the sky, where nothing is hit, through a zone that never fills.
    void FireAtTheSky() {
        FirstTap();
        Down({540, 1000});
        DragAimTo({540, 2300});
        Event("ActivateBattleZone", 6);
    }
    void ShootUntil(size_t shots) {
        for (int i = 0; i < 4000 && Shots() < shots; ++i)
            Frames(1);
        ASSERT_GE(Shots(), shots) << Shots() << " shots";
    }
};

TEST_F(AmmoField, EachRoundTheRigFiresSpendsAnIconAndTheReloadArmsThemAllAgain) {
    ASSERT_NO_FATAL_FAILURE(StartArena("data/weapons/pistol.json"));
    ASSERT_EQ(gun->ammo, 12);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Field().icons().size(), 12u);
    EXPECT_EQ(Armed(), 12);
    EXPECT_EQ(Count(), "12");

    FireAtTheSky();
    ShootUntil(5);
    Up();
    Frames(3);  // the rig plays the last shot on its own frame
    ASSERT_EQ(Shots(), 5u);
    EXPECT_EQ(Armed(), 7);
    EXPECT_EQ(Count(), "7");
    // The row empties from its end.
    EXPECT_TRUE(Field().icons()[6]->armed->enabled());
    EXPECT_FALSE(Field().icons()[7]->armed->enabled());
    // Asking whether a shot may go changes nothing.
    EXPECT_TRUE(Field().CheckPossibilityToShoot(false));
    EXPECT_TRUE(Field().CheckPossibilityToShoot(true));
    EXPECT_EQ(Armed(), 7);

    Event("DeactivateBattleZone");
    EXPECT_FALSE(Shown()) << "the field goes with the zone";
    Event("ReloadGun");
    GameSeconds(0.3f);  // the rig's reload starts 0.2 s after the request
    EXPECT_EQ(Armed(), 12);
    EXPECT_EQ(Count(), "12");
    EXPECT_FALSE(Shown());

    Event("ActivateBattleZone", 6);
    EXPECT_TRUE(Shown()) << "and comes back, full, with the next";
    EXPECT_EQ(Armed(), 12);
}

TEST_F(AmmoField, ARigThatRunsDryReloadsByItselfAndNoShotIsRefused) {
    ASSERT_NO_FATAL_FAILURE(StartArena("data/weapons/revolver.json"));
    ASSERT_EQ(gun->ammo, 6);
    FireAtTheSky();
    int fewest = Armed();
    bool refilled = false;
    while (Shots() < 9) {
        ASSERT_NO_FATAL_FAILURE(ShootUntil(Shots() + 1));
        Frames(1);
        fewest = std::min(fewest, Armed());
        refilled = refilled || (fewest == 0 && Armed() > 0);
    }
    EXPECT_EQ(fewest, 0) << "the sixth round empties the row";
    EXPECT_TRUE(refilled) << "the rig reloads by itself and the row fills again";
    EXPECT_TRUE(player().inBattle);
    // Nine shots were fired from a six-round magazine: none waited for the field.
    EXPECT_EQ(Shots(), 9u);
}

TEST_F(AmmoField, TheBowCountsArrowsAndTakesAFullQuiverWhenLetDown) {
    ASSERT_NO_FATAL_FAILURE(StartArena("data/weapons/bow.json"));
    ASSERT_NE(gun->ammoIcon, nullptr);
    for (auto& icon : Field().icons()) {
        EXPECT_EQ(icon->armed->sprite, gun->ammoIcon);
        EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, gun->ammoIcon);
    }
    EXPECT_EQ(gun->ammoIcon->path(), "sprites/ui/arrow.json");
    FireAtTheSky();
    // Arrows are not listed with the bullets: the bow is held drawn until two have flown.
    for (int i = 0; i < 4000 && Armed() > gun->ammo - 2; ++i)
        Frames(1);
    Up();
    Frames(3);
    EXPECT_GE(Armed(), gun->ammo - 3);
    EXPECT_LE(Armed(), gun->ammo - 2);
    Event("DeactivateBattleZone");
    Event("ReloadGun");
    Frames(2);
    EXPECT_EQ(Armed(), gun->ammo);
}

// Every shipped magazine, from six rounds to sixty, fits the row: the icons keep their shape, are
// never larger than the template's, and stay inside the row's rectangle.
class AmmoFieldFits : public AmmoField, public ::testing::WithParamInterface<const char*> {};

TEST_P(AmmoFieldFits, TheRowHoldsTheWholeMagazine) {
    ASSERT_NO_FATAL_FAILURE(StartArena(std::string("data/weapons/") + GetParam() + ".json"));
    Frames(1);  // layout
    ASSERT_EQ(static_cast<int>(Field().icons().size()), gun->ammo);
    EXPECT_EQ(Count(), std::to_string(gun->ammo));
    vec3 row[4];
    Field().bulletContent->object().GetComponent<RectTransform>()->GetWorldCorners(row);
    const engine::vec2 full{30, 80};  // the icon template's size
    for (auto& icon : Field().icons()) {
        auto* rt = icon->GetComponent<RectTransform>();
        EXPECT_LE(rt->sizeDelta.x, full.x);
        EXPECT_NEAR(rt->sizeDelta.x / rt->sizeDelta.y, full.x / full.y, 1e-3f);
        vec3 c[4];
        rt->GetWorldCorners(c);
        EXPECT_GE(c[0].x, row[0].x - 0.5f) << GetParam();
        EXPECT_LE(c[2].x, row[2].x + 0.5f) << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, AmmoFieldFits,
                         ::testing::Values("revolver", "pistol", "smg", "lmg", "shotgun"));

}  // namespace
