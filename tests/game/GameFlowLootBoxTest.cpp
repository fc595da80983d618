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
    std::vector<bool> unlocked;  // per weapon of allGuns, before the box
    size_t drop;
};
void PrintTo(const LootCase& c, std::ostream* os) {
    *os << c.name;
}

const LootCase kLootCases[] = {
    {"OnlyTheFirstUnlocked", {true, false, false, false, false, false, false}, 1},
    {"LockedAtTwoAndFour", {true, true, false, true, false, true, true}, 2},
    {"OnlyTheLastLocked", {true, true, true, true, true, true, false}, 6},
    {"AllUnlockedGivesTheLastAgain", {true, true, true, true, true, true, true}, 6},
};

class GameFlowLootBox : public FlowWorld, public ::testing::WithParamInterface<LootCase> {};

TEST_P(GameFlowLootBox, TheBoxUnlocksInArsenalOrderSavesFirstAndTheWeaponGoesIntoTheNextLevel) {
    const LootCase& c = GetParam();
    UseBuildList();
    ASSERT_NO_FATAL_FAILURE(Open(1));
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    auto& guns = core().allGuns;
    ASSERT_EQ(guns.size(), c.unlocked.size());
    for (size_t i = 0; i < guns.size(); ++i)
        guns[i]->isAvalable = c.unlocked[i];
    UIController& ui = *UIController::instance;
    core().PlayerDone();  // the win screen is open and the level won unloads
    Frames(1);

    core().OpenLootbox();

    WeaponData* drop = guns[c.drop];
    EXPECT_EQ(data().currentWeapon, drop);
    for (size_t i = 0; i < guns.size(); ++i)
        EXPECT_EQ(guns[i]->isAvalable, c.unlocked[i] || i == c.drop) << guns[i]->weaponName;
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
