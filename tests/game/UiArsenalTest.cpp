/*
 * Opens the hub's arsenal screen, picks weapons through its slots and checks three views of the
 * choice: the slot row, the text panel and the stored save. Looks() folds the row into one string,
 * so a single comparison covers icons, question marks and the frame round the current weapon. The
 * shared state is player.currentWeapon and the guns' isAvalable flags. A test sets these before
 * opening the screen, because a slot's look is settled at the opening.
 */
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "engine/ui/Button.h"
#include "ui/InventoryElement.h"

namespace {

using namespace engine;
using gametest::Hub;

class UiArsenal : public Hub {
  protected:
    void SetUp() override {
        LoadHub();
        Frames(1);
        arsenal = ui->arsenalMenu.get();
    }
    InventoryElement& Slot(size_t i) { return *arsenal->slots().at(i); }
    /// What a slot shows: 'I' icon, '?' question mark; '*' when framed as current.
    std::string Looks() {
        std::string out;
        for (auto& s : arsenal->slots()) {
            // Exactly one of the two graphics may be on; a slot with both or neither fails here,
            // even where the string would still match.
            EXPECT_NE(s->gunSprite->enabled(), s->questionText->enabled());
            out += s->gunSprite->enabled() ? 'I' : '?';
            if (s->active->enabled()) out += '*';
        }
        return out;
    }
    std::vector<std::string> Panel() {
        return {Get<Text>("GunName")->text, Get<Text>("GunPower")->text, Get<Text>("GunAmmo")->text,
                Get<Text>("GunType")->text};
    }
    ShopArsenalMenu* arsenal = nullptr;
};

TEST_F(UiArsenal, OpeningListsEveryWeaponThenTheExtraSlotsAndMarksTheCurrentOne) {
    player.currentWeapon = &guns[1];
    ui->ArsenalMenu(true);
    ASSERT_EQ(arsenal->slots().size(), 8u);  // five weapons and three for the future
    EXPECT_EQ(Looks(), "II*??????");
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(Slot(i).myGun, i < 5 ? &guns[i] : nullptr);
        EXPECT_EQ(Slot(i).myMenu.get(), arsenal);
    }
    EXPECT_EQ(Slot(0).gunSprite->sprite, &icons[0]);
    EXPECT_EQ(arsenal->currentSlot(), &Slot(1));
    EXPECT_EQ(Panel(), (std::vector<std::string>{"Shotgun", "Power: 20", "Ammo: 8", "Type: Shotgun"}));
    EXPECT_EQ(Get<Image>("GunPicture")->sprite, &icons[1]);
}

TEST_F(UiArsenal, ChoosingAnUnlockedWeaponMakesItCurrentAndSavesAtOnce) {
    ui->ArsenalMenu(true);
    Slot(1).GetComponent<Button>()->Click();  // the slot's own button
    EXPECT_EQ(player.currentWeapon, &guns[1]);
    EXPECT_EQ(Looks(), "II*??????");
    EXPECT_EQ(Panel()[0], "Shotgun");
    EXPECT_EQ(Get<Image>("ShopButton")->sprite, &icons[1]);
    EXPECT_EQ(Stored().playerInfo.currentWeaponName, "Shotgun");

    // Choosing the current weapon again marks it again and saves again.
    store.DeleteKey(SaveManager::kSaveKey);
    // The stored record was deleted just before, so the name read back below can only come from
    // this second save.
    Slot(1).SelectGun();
    EXPECT_EQ(Looks(), "II*??????");
    EXPECT_EQ(Stored().playerInfo.currentWeaponName, "Shotgun");
}

TEST_F(UiArsenal, LockedAndExtraSlotsIgnoreTheirButtons) {
    ui->ArsenalMenu(true);
    // The whole stored text is kept, so a click that changed any part of the save would show, not
    // just one that changed the weapon name.
    const std::string before = *store.GetString(SaveManager::kSaveKey);
    // Slots 2 and 4 hold locked weapons; 5 and 7 are extra slots whose myGun is null.
    for (size_t i : {2u, 4u, 5u, 7u})
        Slot(i).GetComponent<Button>()->Click();
    EXPECT_EQ(player.currentWeapon, &guns[0]);
    EXPECT_EQ(Looks(), "I*I??????");
    EXPECT_EQ(*store.GetString(SaveManager::kSaveKey), before);
}

TEST_F(UiArsenal, AWeaponUnlockedSinceShowsAtTheNextOpening) {
    ui->ArsenalMenu(true);
    guns[2].isAvalable = true;
    Slot(2).SelectGun();
    EXPECT_EQ(player.currentWeapon, &guns[2]);  // its myGun is set, so it is selectable now
    ui->ArsenalMenu(false);
    ui->ArsenalMenu(true);
    Frames(1);
    // The second opening must leave eight children, not sixteen. The frame before the count lets
    // replaced slots leave the hierarchy.
    EXPECT_EQ(Obj("Slots").transform().childCount(), 8);
    EXPECT_EQ(Looks(), "III*?????");
}

TEST_F(UiArsenal, ACurrentWeaponOutsideTheListMarksNothingAndKeepsThePanel) {
    ui->ArsenalMenu(true);
    const std::vector<std::string> shown = Panel();
    // This weapon is unlocked but not in guns, so no slot's myGun can equal it and the panel keeps
    // the texts of the first opening.
    WeaponData stray;
    stray.weaponName = "Stray";
    stray.isAvalable = true;
    player.currentWeapon = &stray;
    ui->ArsenalMenu(false);
    ui->ArsenalMenu(true);
    EXPECT_EQ(Looks(), "II??????");
    EXPECT_EQ(arsenal->currentSlot(), nullptr);
    EXPECT_EQ(Panel(), shown);
}

TEST_F(UiArsenal, BackReturnsToTheMainMenu) {
    ui->ArsenalMenu(true);
    arsenal->BackToMainMenu();
    EXPECT_FALSE(arsenal->object().activeSelf());
    EXPECT_TRUE(Obj("MainMenu").activeSelf());
}

}  // namespace
