// Loot boxes unlock the locked weapons in arsenal order, hand the new weapon over and save it
// before the new-weapon screen opens.
#include <ostream>

#include "GameTestWorld.h"
#include "ui/FinishMenu.h"
#include "ui/MainMenu.h"
#include "ui/NewGunMenu.h"
#include "ui/UIController.h"

using namespace engine;

namespace flowtest {
namespace {

struct LootCase {
    const char* name;
    bool (*unlocked)(size_t i, size_t n);  // weapon i of the n of allGuns, before the box
    int drop;                              // the weapon the box hands out; negative: from the end
};
void PrintTo(const LootCase& c, std::ostream* os) {
    *os << c.name;
}

// In terms of the table's length, so a weapon added to the table changes no case.
const LootCase kLootCases[] = {
    {"OnlyTheFirstUnlocked", [](size_t i, size_t) { return i == 0; }, 1},
    {"LockedAtTwoAndFour", [](size_t i, size_t) { return i != 2 && i != 4; }, 2},
    {"OnlyTheLastLocked", [](size_t i, size_t n) { return i + 1 < n; }, -1},
    {"AllUnlockedGivesTheLastAgain", [](size_t, size_t) { return true; }, -1},
};

class GameFlowLootBox : public FlowWorld, public ::testing::WithParamInterface<LootCase> {};

TEST_P(GameFlowLootBox, TheBoxUnlocksInArsenalOrderSavesFirstAndTheWeaponGoesIntoTheNextLevel) {
    const LootCase& c = GetParam();
    UseBuildList();
    ASSERT_NO_FATAL_FAILURE(Open(1));
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    auto& guns = core().allGuns;
    const size_t n = guns.size();
    ASSERT_GE(n, 5u);
    for (size_t i = 0; i < n; ++i)
        guns[i]->isAvalable = c.unlocked(i, n);
    const size_t dropped = c.drop < 0 ? n + c.drop : static_cast<size_t>(c.drop);
    UIController& ui = *UIController::instance;
    core().PlayerDone();  // the win screen is open and the level won unloads
    Frames(1);

    core().OpenLootbox();

    WeaponData* drop = guns[dropped];
    EXPECT_EQ(data().currentWeapon, drop);
    for (size_t i = 0; i < guns.size(); ++i)
        EXPECT_EQ(guns[i]->isAvalable, c.unlocked(i, n) || i == dropped) << guns[i]->weaponName;
    EXPECT_FALSE(ui.finishMenu->object().activeSelf());
    EXPECT_TRUE(ui.lootboxOpenMenu->activeSelf());
    EXPECT_FALSE(ui.newGunMenu->object().activeSelf());
    // Saved already, while the opening screen still shows.
    const SaveData saved = Stored();
    EXPECT_EQ(saved.playerInfo.currentWeaponName, drop->weaponName);
    bool entry = false;
    for (auto& w : saved.weaponInfo)
        if (w.weaponName == drop->weaponName) entry = w.isAvalable;
    EXPECT_TRUE(entry);

    GameSeconds(2.05f);
    EXPECT_FALSE(ui.lootboxOpenMenu->activeSelf());
    ASSERT_TRUE(ui.newGunMenu->object().activeSelf());
    EXPECT_EQ(ui.newGunMenu->gunText->text, drop->weaponName);

    // Its button: back to the main menu with the next level, which the new weapon is taken into.
    ui.newGunMenu->Continue();
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    EXPECT_FALSE(ui.newGunMenu->object().activeSelf());
    EXPECT_TRUE(ui.mainMenu->object().activeSelf());
    core().ActivateGameLevel();
    EXPECT_EQ(player().weapon, drop);
}

INSTANTIATE_TEST_SUITE_P(Table, GameFlowLootBox, ::testing::ValuesIn(kLootCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flowtest
