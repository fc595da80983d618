// The shipped game played headless by the autoplay bot, as a player would, from a fresh store.
#include <functional>

#include "AutoplaySupport.h"
#include "GameTypes.h"
#include "engine/Engine.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "game/WeaponData.h"
#include "player/PlayerController.h"
#include "ui/MainMenu.h"
#include "ui/UIController.h"
#include "weapons/HandgunScriptMorv.h"

namespace {

using namespace autoplay;

// A level takes about 2,300 frames with the menus around it; a lost one about 1,100. The counts
// sit between two results, so one more or one less level is caught.
constexpr int kFirstWin = 3600;        // level 1 won, level 2 started
constexpr int kTwoMoreWins = 6000;     // levels 2 and 3 won, the loot box opened, level 4 started
constexpr int kLossAndRestart = 1800;  // level 1 lost and loaded again

TEST(AutoplayLevels, IdleLosesTheFirstLevelAndKeepsItsPosition) {
    TempFolder dir;
    ASSERT_FALSE(dir.path.empty());
    ASSERT_NO_FATAL_FAILURE(Play(dir.path, "--autoplay=idle", kLossAndRestart));

    const auto events = Events(dir.path);
    const auto finishes = Named(events, "Level_finish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["result"], "lose");
    EXPECT_EQ(finishes[0]["progress"], 0);  // nothing killed of the zone's quota
    EXPECT_EQ(finishes[0]["level_number"], 1);
    // The same level is played again after the loss.
    const auto starts = Named(events, "Level_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0]["level_number"], 1);
    EXPECT_EQ(starts[1]["level_number"], 1);

    const auto record = SavedRecord(dir.path);
    EXPECT_EQ(record["playerInfo"]["levelProgress"], 0);
    EXPECT_EQ(record["playerInfo"]["currentLevelInWorld"], 0);
    EXPECT_EQ(record["playerInfo"]["currentWorldFromPool"], 0);
    EXPECT_EQ(record["playerInfo"]["money"], 0);
}

/// Opens the game in this process on the store file, as the app does, and runs it until the
/// main menu's start button works; returns false when it never does.
bool OpenGameOn(engine::World& world, engine::FileStore& store) {
    engine::InitEngine(world, engine::EngineOptions{});
    RegisterGameTypes();
    world.SetStore(&store);
    if (!engine::LoadBuildList(world).empty()) return false;
    if (!world.LoadSceneNow(world.buildList()[0], 0).empty()) return false;
    for (int i = 0; i < 600; ++i) {
        if (GameCore::instance && GameController::instance && !GameCore::instance->IsLoadInProgress() &&
            UIController::instance && UIController::instance->mainMenu &&
            UIController::instance->mainMenu->object().activeInHierarchy())
            return true;
        world.Step(1.0f / 60.0f);
    }
    return false;
}

TEST(AutoplayLevels, WinsTheFirstLevelThenALootBoxUnlocksTheNextWeaponWhichARestartKeeps) {
    TempFolder dir;
    ASSERT_FALSE(dir.path.empty());

    // From a fresh store the bot wins the first level.
    ASSERT_NO_FATAL_FAILURE(Play(dir.path, "--autoplay", kFirstWin));
    {
        const auto events = Events(dir.path);
        const auto finishes = Named(events, "Level_finish");
        ASSERT_EQ(finishes.size(), 1u);
        EXPECT_EQ(finishes[0]["result"], "win");
        EXPECT_EQ(finishes[0]["progress"], 100);
        EXPECT_EQ(finishes[0]["level_number"], 1);
        const auto starts = Named(events, "Level_start");
        ASSERT_EQ(starts.size(), 2u);  // and went on to the next
        EXPECT_EQ(starts[1]["level_number"], 2);
        const auto record = SavedRecord(dir.path);
        EXPECT_EQ(record["playerInfo"]["levelProgress"], 1);
        EXPECT_EQ(record["playerInfo"]["currentLevelInWorld"], 1);
        EXPECT_EQ(record["playerInfo"]["money"], 100);
        EXPECT_EQ(record["playerInfo"]["currentWeaponName"], "Pistol");
        EXPECT_FALSE(Unlocked(record, "Magnum"));
    }

    // The same store, played on: the third win carries the loot-box bar over full.
    ASSERT_NO_FATAL_FAILURE(Play(dir.path, "--autoplay", kTwoMoreWins));
    {
        const auto finishes = Named(Events(dir.path), "Level_finish");
        ASSERT_EQ(finishes.size(), 3u);
        for (auto& f : finishes)
            EXPECT_EQ(f["result"], "win");
        const auto record = SavedRecord(dir.path);
        EXPECT_EQ(record["playerInfo"]["levelProgress"], 3);
        EXPECT_EQ(record["playerInfo"]["money"], 100 + 120 + 150);
        EXPECT_EQ(record["playerInfo"]["chestProgress"], 0.0);
        EXPECT_EQ(record["playerInfo"]["currentWeaponName"], "Magnum");
        EXPECT_TRUE(Unlocked(record, "Magnum"));
        EXPECT_FALSE(Unlocked(record, "Pump Shotgun"));
    }

    // A restart on the same store holds the Magnum in hand: the level's gun model is the Magnum's.
    engine::Assets::Clear();
    engine::FileStore store((dir.path / "store.json").string());
    engine::World world;
    ASSERT_TRUE(OpenGameOn(world, store));
    WeaponData* current = GameCore::instance->playerData->currentWeapon;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->weaponName, "Magnum");
    // Press start where a finger would.
    engine::Button* start = nullptr;
    for (engine::Button* b :
         UIController::instance->mainMenu->object().GetComponentsInChildren<engine::Button>())
        if (b->action == "StartGame") start = b;
    ASSERT_NE(start, nullptr);
    const engine::vec3 at = start->transform().position();
    world.GetSystem<engine::InputSystem>()->scripted()->Next().PointerDown(at.x, at.y).PointerUp();
    world.Run(10);
    PlayerController* player = GameController::instance->player.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->weapon, current);
    auto* rig = player->object().GetComponentInChildren<HandgunScriptMorv>();
    ASSERT_NE(rig, nullptr) << "the Magnum's model is not in the player's hands";
    EXPECT_EQ(rig->weaponPrefs, current);
    world.SetStore(nullptr);
    engine::Assets::Clear();
}

}  // namespace
