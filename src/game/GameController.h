#pragma once
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PlayerController;
class EnemyIterationCounter;
class WeaponData;

/// The level controller of a level scene: keeps the player rig asleep until the level starts,
/// shows the chosen battle-zone set, places the rig, starts the run and arms the waves.
class GameController final : public engine::Component {
  public:
    static engine::Ref<GameController> instance;

    engine::Ref<PlayerController> player;
    std::vector<engine::Ref<EnemyIterationCounter>> enemies;
    std::vector<engine::Ref<engine::Transform>> positions;
    int enemyID = 0;
    int level = 0;
    bool startGame = false;
    const engine::Template* bloodVFX = nullptr;
    engine::Ref<engine::Object> aimDot;

    static void Describe(engine::Fields<GameController>& f);
    void OnCreate() override;
    void OnStart() override;

    void SetPreparationsToStartLevel(int enemyID);
    void StartGame(int levelAnim, WeaponData* gun, int id);
    void ActivateCurrentEnemyIteration(int current);
};
