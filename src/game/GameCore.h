#pragma once
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "game/PlayerData.h"
#include "game/WeaponData.h"

class DarkMaskAnimator;
class EnemyIterationCounter;

/// The game director: level table, weapons and progress; opens the main menu, loads levels behind
/// the dark mask, starts them, settles wins, losses and loot boxes.
class GameCore final : public engine::Component {
  public:
    struct WorldData {
        struct LevelData {
            int animationTriggerPoint = 0;
            int sceneID = 0;
            int enemyPoolID = 0;
            bool lootboxOnLevel = false;
            int moneyForWin = 100;
            float lootboxPrecent = 5;
            static void Describe(engine::Fields<LevelData>& f);
        };
        std::vector<LevelData> levels;
        static void Describe(engine::Fields<WorldData>& f);
    };

    static engine::Ref<GameCore> instance;

    engine::Ref<engine::Camera> cam;
    PlayerData* playerData = nullptr;
    std::vector<WorldData> worlds;
    std::vector<WeaponData*> allGuns;
    engine::Ref<DarkMaskAnimator> dark;
    bool zoomInComplete = false;

  private:
    bool loadInProgress = false;

  public:
    float slowMoTime = 0.3f;
    float onRangeTime = 0.1f;
    engine::Ref<EnemyIterationCounter> currentEnemyIteration;
    int currentIteration = 0;

    static void Describe(engine::Fields<GameCore>& f);

    void OnCreate() override;
    void OnStart() override;

    /// The level being played: worlds[currentWorldFromPool].levels[currentLevelInWorld].
    const WorldData::LevelData& CurrentLevel() const;

    void LaunchMainMenu();
    void CloseOtherMenusJustForSure();
    void LoadLastLevel(bool load);
    void ActivateGameLevel();
    bool GameplayShoot(bool onlyLook);
    void Reload();
    void PlayerDone();
    void PlayerFailed();
    void OpenLootbox();
    void LootBoxWasPicked();
    /// Starts the routine that brings the game back to the main menu with the current level loaded.
    void LoadNextLevel();
    bool IsLoadInProgress() const { return loadInProgress; }

  private:
    engine::Routine LoadSceneAdditive(int lvl);
    engine::Routine LoadNextLevelRoutine();
    engine::Routine GiveLootboxDrop(WeaponData* drop);
};
