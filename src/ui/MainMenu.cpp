/*
 * Fills the screen between levels from the player data and the world passed in, and handles its
 * buttons. The level bar is rebuilt whole on each fill. The weapon icon and the alert mark change
 * only through their own calls, so code that sets currentWeapon must ask for the icon afterwards.
 */
#include "ui/MainMenu.h"

#include <string>

#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "ui/LevelPointBar.h"
#include "ui/UIController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(MainMenu);

void MainMenu::Describe(Fields<MainMenu>& f) {
    f.Field("firstLevelText", &MainMenu::firstLevelText);
    f.Field("lastLevelText", &MainMenu::lastLevelText);
    f.Field("currentLevelText", &MainMenu::currentLevelText);
    f.Field("progressField", &MainMenu::progressField);
    f.Field("levelPointPrefab", &MainMenu::levelPointPrefab);
    f.Field("completeColor", &MainMenu::completeColor);
    f.Field("currentColor", &MainMenu::currentColor);
    f.Field("futureColor", &MainMenu::futureColor);
    f.Field("toShopButton", &MainMenu::toShopButton);
    f.Field("gunShop", &MainMenu::gunShop);
    f.Field("shopRedAlert", &MainMenu::shopRedAlert);
    f.Action("OpenPreferencesMenu", &MainMenu::OpenPreferencesMenu);
    f.Action("OpenShopArsenalMenu", &MainMenu::OpenShopArsenalMenu);
    f.Action("StartGame", &MainMenu::StartGame);
    f.Action("RedAlert", &MainMenu::RedAlert);
    DescribeMenu(f);
}

void MainMenu::OnStart() {
    shopRedAlert->SetEnabled(false);
}

void MainMenu::CreateAndSetLevelDataProgressBars(const GameCore::WorldData& world) {
    const int n = static_cast<int>(world.levels.size());
    const int c = GameCore::instance->playerData->currentLevelInWorld;
    firstLevelText->text = "1";
    lastLevelText->text = std::to_string(n);
    // levelProgress counts from zero and the label from one, so 11 reads LV.12.
    currentLevelText->text =
        "LV." + std::to_string(static_cast<long long>(GameCore::instance->playerData->levelProgress) + 1);
    // The old segments must be destroyed before assign below drops the references to them.
    for (auto& bar : currentBars)
        if (bar) Destroy(bar->object());
    currentBars.assign(static_cast<size_t>(n), Ref<LevelPointBar>{});
    for (int j = 0; j < n; ++j) {
        Object* copy = Instantiate(levelPointPrefab, progressField.get());
        LevelPointBar* bar = copy ? copy->GetComponent<LevelPointBar>() : nullptr;
        // Without a usable template the fill stops here and the remaining entries stay null, so
        // users of bars() must allow for null.
        if (!bar) return;
        // With n = 5 and c = 2, bars 0 and 1 are complete, 2 is current, 3 and 4 are future.
        const Color colour = j < c ? completeColor : j == c ? currentColor : futureColor;
        bar->SetProgressParameter(colour, world.levels[static_cast<size_t>(j)].lootboxOnLevel);
        currentBars[static_cast<size_t>(j)] = bar;
    }
}

void MainMenu::ToShopGunSpriteChange() {
    // Needs a current weapon to be set, as the pointer is followed without a test.
    gunShop->sprite = GameCore::instance->playerData->currentWeapon->iconSprite;
}

void MainMenu::OpenPreferencesMenu() {
    UIController::instance->PreferencesMenu(true);
    UIController::instance->MainMenu(false);
}

void MainMenu::OpenShopArsenalMenu() {
    UIController::instance->ArsenalMenu(true);
    OpenCloseMenu(false);
}

void MainMenu::StartGame() {
    if (!GameCore::instance) return;
    GameCore::instance->ActivateGameLevel();
    // Starting a level clears the mark until RedAlert is called again.
    shopRedAlert->SetEnabled(false);
    OpenCloseMenu(false);
}

void MainMenu::RedAlert() {
    shopRedAlert->SetEnabled(true);
}
