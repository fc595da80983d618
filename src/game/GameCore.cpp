/*
 * Runs the loop around the levels: main menu, loading the level scene, play, win or loss, reward,
 * and back to the menu. The player's place is held in playerData as a world index and a level
 * index, which CurrentLevel turns into a table row; that row names the scene, the battle-zone set
 * and the animation track. Level scenes are loaded on top of the base scene and driven through
 * GameController::instance. The same LoadLastLevel both loads and unloads by the current indices,
 * so PlayerDone has to unload before it advances them.
 */
#include "game/GameCore.h"

#include "analytics/GameplayAnalytics.h"
#include "engine/content/Types.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/EnemyIterationCounter.h"
#include "game/GameController.h"
#include "player/AnimatorLogic.h"
#include "save/SaveManager.h"
#include "ui/DarkMaskAnimator.h"
#include "ui/FailedMenu.h"
#include "ui/FinishMenu.h"
#include "ui/GameplayMenu.h"
#include "ui/MainMenu.h"
#include "ui/NewGunMenu.h"
#include "ui/UIController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(GameCore);

Ref<GameCore> GameCore::instance;

void GameCore::WorldData::LevelData::Describe(Fields<LevelData>& f) {
    f.Field("animationTriggerPoint", &LevelData::animationTriggerPoint);
    f.Field("sceneID", &LevelData::sceneID);
    f.Field("enemyPoolID", &LevelData::enemyPoolID);
    f.Field("lootboxOnLevel", &LevelData::lootboxOnLevel);
    f.Field("moneyForWin", &LevelData::moneyForWin);
    f.Field("lootboxPrecent", &LevelData::lootboxPrecent);
}

void GameCore::WorldData::Describe(Fields<WorldData>& f) {
    f.Field("levels", &WorldData::levels);
}

void GameCore::Describe(Fields<GameCore>& f) {
    f.Field("cam", &GameCore::cam);
    f.Field("playerData", &GameCore::playerData);
    f.Field("worlds", &GameCore::worlds);
    f.Field("allGuns", &GameCore::allGuns);
    f.Field("dark", &GameCore::dark);
    f.Field("zoomInComplete", &GameCore::zoomInComplete);
    f.Field("slowMoTime", &GameCore::slowMoTime);
    f.Field("onRangeTime", &GameCore::onRangeTime);
    f.Field("currentIteration", &GameCore::currentIteration);
    f.Action("ActivateGameLevel", &GameCore::ActivateGameLevel);
    f.Action("PlayerDone", &GameCore::PlayerDone);
    f.Action("PlayerFailed", &GameCore::PlayerFailed);
    f.Action("OpenLootbox", &GameCore::OpenLootbox);
    f.Action("LootBoxWasPicked", &GameCore::LootBoxWasPicked);
    f.Action("LoadNextLevel", &GameCore::LoadNextLevel);
    f.Action("Reload", &GameCore::Reload);
}

void GameCore::OnCreate() {
    instance = this;
    // The time scale outlives a scene, so a slowdown left over from earlier is reset here and
    // again when a level ends.
    Time::SetScale(1);
}

// Both lookups use at(), so an index outside the table throws instead of reading stray memory.
const GameCore::WorldData::LevelData& GameCore::CurrentLevel() const {
    return worlds.at(static_cast<size_t>(playerData->currentWorldFromPool))
        .levels.at(static_cast<size_t>(playerData->currentLevelInWorld));
}

void GameCore::OnStart() {
    UIController::instance->LootboxOpenMenu(false);
    // The mask is up before the menu is built and the level loads behind it; LoadSceneAdditive
    // lightens it once the level is ready.
    dark->object().SetActive(true);
    LaunchMainMenu();
    CloseOtherMenusJustForSure();
    LoadLastLevel(true);
}

void GameCore::LaunchMainMenu() {
    UIController& ui = *UIController::instance;
    ui.mainMenu->OpenCloseMenu(true);
    ui.mainMenu->CreateAndSetLevelDataProgressBars(
        worlds.at(static_cast<size_t>(playerData->currentWorldFromPool)));
    ui.mainMenu->ToShopGunSpriteChange();
    ui.UpdateMoneyInfo();
}

void GameCore::CloseOtherMenusJustForSure() {
    UIController& ui = *UIController::instance;
    ui.PreferencesMenu(false);
    ui.ArsenalMenu(false);
    ui.GameplayMenu(false);
    ui.FailedMenu(false);
    ui.FinishMenu(false);
    ui.LootboxOpenMenu(false);
    ui.NewGunOpenMenu(false);
}

// True starts loading the current level's scene, false unloads it and returns to the base scene.
// Both read the indices at the time of the call.
void GameCore::LoadLastLevel(bool load) {
    const int s = CurrentLevel().sceneID;
    if (load) {
        // A request made while a load is still running is dropped, so the same level cannot be
        // added twice.
        if (!loadInProgress) StartRoutine(LoadSceneAdditive(s));
        return;
    }
    // The menu camera comes back and scene 1 becomes active first, so the level scene is no longer
    // the active one when it is unloaded.
    if (cam) cam->SetEnabled(true);
    Scenes::SetActive(Scenes::ByBuildIndex(1));
    Scenes::UnloadAsync(s);
}

Routine GameCore::LoadSceneAdditive(int lvl) {
    if (cam) cam->SetEnabled(true);
    loadInProgress = true;
    dark->object().SetActive(true);
    auto load = Scenes::LoadAdditiveAsync(lvl);
    while (!load->isDone)
        co_await NextFixedStep();
    // The level becomes the active scene before its controller places the rig and rebuilds the
    // navmesh.
    Scenes::SetActive(Scenes::ByBuildIndex(lvl));
    if (GameController::instance)
        GameController::instance->SetPreparationsToStartLevel(CurrentLevel().enemyPoolID);
    dark->SetLight();
    // The menu camera stays on for half a second while the mask lightens. loadInProgress is
    // cleared only after that, so further load requests are refused during the fade as well.
    co_await Seconds(0.5f);
    if (cam) cam->SetEnabled(false);
    loadInProgress = false;
}

void GameCore::ActivateGameLevel() {
    // Until the level scene has been loaded there is no controller, and the call does nothing.
    if (!GameController::instance) return;
    currentIteration = 0;
    UIController::instance->GameplayMenu(true);
    UIController::instance->gameplayMenu->CreateBullets();
    const auto& level = CurrentLevel();
    // Passes the same enemyPoolID that LoadSceneAdditive prepared, so the set already shown is the
    // one StartGame keeps.
    GameController::instance->StartGame(level.animationTriggerPoint, playerData->currentWeapon,
                                        level.enemyPoolID);
}

bool GameCore::GameplayShoot(bool onlyLook) {
    return UIController::instance->gameplayMenu->CheckPossibilityToShoot(onlyLook);
}

void GameCore::Reload() {
    UIController::instance->gameplayMenu->ReloadBullets();
}

void GameCore::PlayerDone() {
    Time::SetScale(1);
    UIController& ui = *UIController::instance;
    ui.GameplayMenu(false);
    ui.FinishMenu(true);
    LoadLastLevel(false);  // the scene of the level just won: the indices have not moved yet
    // Copied while the indices still point at the level just won, so the rewards below belong to
    // it.
    const WorldData::LevelData level = CurrentLevel();
    ui.finishMenu->SetParameters(static_cast<float>(level.moneyForWin));
    ui.finishMenu->AddExpToLootboxProgress(level.lootboxPrecent, level.lootboxOnLevel);
    playerData->levelProgress = AddSaturated(playerData->levelProgress, 1);
    playerData->currentMoney = AddSaturated(playerData->currentMoney, level.moneyForWin);
    playerData->currentLevelInWorld += 1;
    const auto& world = worlds.at(static_cast<size_t>(playerData->currentWorldFromPool));
    // In a world of 10 levels, winning index 9 gives 10 > 9: the level returns to 0 and the world
    // moves on by one. After the last world the next test wraps to world 0, so the levels repeat
    // endlessly.
    if (playerData->currentLevelInWorld > static_cast<int>(world.levels.size()) - 1) {
        playerData->currentLevelInWorld = 0;
        playerData->currentWorldFromPool += 1;
    }
    if (playerData->currentWorldFromPool > static_cast<int>(worlds.size()) - 1)
        playerData->currentWorldFromPool = 0;
    ui.UpdateMoneyInfo();
    // Saved only after the money and both indices are final, so a stored game never points past
    // the end of a world.
    SaveManager::instance->UpdateSavedData();
    if (auto analytics = CustomAnalytics::GameplayAnalytics::Instance())
        analytics->SendLevelFinishEvent("win", 100);
}

// The indices are left alone, so the next load brings back the level that was lost.
void GameCore::PlayerFailed() {
    Time::SetScale(1);
    UIController& ui = *UIController::instance;
    ui.GameplayMenu(false);
    ui.FailedMenu(true);
    LoadLastLevel(false);
    if (auto analytics = CustomAnalytics::GameplayAnalytics::Instance()) {
        int p = 0;
        if (AnimatorLogic::Current) {
            const AnimatorLogic& a = *AnimatorLogic::Current;
            // A zone with a quota of 0 never fails its check; report 0 rather than divide by zero.
            if (a.requiredEnemiesCount != 0)
                p = static_cast<int>(static_cast<float>(a.enemiesKilledOnIteration) /
                                     static_cast<float>(a.requiredEnemiesCount) * 100.0f);
        }
        analytics->SendLevelFinishEvent("lose", p);
    }
}

void GameCore::LoadNextLevel() {
    StartRoutine(LoadNextLevelRoutine());
}

Routine GameCore::LoadNextLevelRoutine() {
    dark->object().SetActive(true);
    dark->SetDark();
    // Gives the mask time to darken, so the menu change and the scene load below happen out of
    // sight.
    co_await Seconds(0.6f);
    UIController& ui = *UIController::instance;
    ui.finishMenu->OpenCloseMenu(false);
    ui.failedMenu->OpenCloseMenu(false);
    ui.newGunMenu->OpenCloseMenu(false);
    LaunchMainMenu();
    ui.mainMenu->OpenCloseMenu(true);
    LoadLastLevel(true);
}

void GameCore::OpenLootbox() {
    UIController::instance->FinishMenu(false);
    WeaponData* drop = nullptr;
    // Takes the first gun in list order that is not yet available, so lootboxes hand out the guns
    // in the order of allGuns.
    for (WeaponData* w : allGuns)
        if (w && !w->isAvalable) {
            drop = w;
            break;
        }
    // Once all guns are available the last one is given again. This needs a list that is not
    // empty.
    if (!drop) drop = allGuns.back();
    drop->isAvalable = true;
    playerData->currentWeapon = drop;
    // The gun is unlocked, equipped and saved before the opening is shown, so quitting during the
    // two-second wait does not lose it.
    SaveManager::instance->UpdateSavedData();
    StartRoutine(GiveLootboxDrop(drop));
}

// Only presents the drop, which OpenLootbox has already granted: the lootbox shows for two
// seconds, then the new gun menu replaces it.
Routine GameCore::GiveLootboxDrop(WeaponData* drop) {
    UIController::instance->LootboxOpenMenu(true);
    co_await Seconds(2);
    UIController& ui = *UIController::instance;
    ui.lootboxOpenMenu->SetActive(false);
    ui.NewGunOpenMenu(true);
    ui.newGunMenu->SetGun(drop);
}

void GameCore::LootBoxWasPicked() {
    LoadNextLevel();
}
