#pragma once
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameCore.h"
#include "ui/Menu.h"

class LevelPointBar;

/// The screen between levels: the world's level bar, the level number, start, settings and arsenal.
class MainMenu final : public Menu {
  public:
    engine::Ref<engine::Text> firstLevelText;
    engine::Ref<engine::Text> lastLevelText;
    engine::Ref<engine::Text> currentLevelText;
    engine::Ref<engine::Transform> progressField;
    const engine::Template* levelPointPrefab = nullptr;

  private:
    std::vector<engine::Ref<LevelPointBar>> currentBars;

  public:
    engine::Color completeColor{0.3f, 0.8f, 0.35f, 1};
    engine::Color currentColor{1, 0.8f, 0.2f, 1};
    engine::Color futureColor{0.5f, 0.5f, 0.55f, 1};
    engine::Ref<engine::Object> toShopButton;
    engine::Ref<engine::Image> gunShop;
    engine::Ref<engine::Image> shopRedAlert;

    static void Describe(engine::Fields<MainMenu>& f);

    void OnStart() override;

    /// Level texts and one bar per level of world: won, current and future colours.
    void CreateAndSetLevelDataProgressBars(const GameCore::WorldData& world);
    /// The current weapon's icon on the arsenal button.
    void ToShopGunSpriteChange();
    void OpenPreferencesMenu();
    void OpenShopArsenalMenu();
    /// Starts the loaded level and closes the menu.
    void StartGame();
    /// Shows the alert mark on the arsenal button.
    void RedAlert();

    /// The bars of the last fill, in level order.
    const std::vector<engine::Ref<LevelPointBar>>& bars() const { return currentBars; }
};
