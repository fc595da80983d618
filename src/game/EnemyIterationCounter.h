#pragma once
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class EnemyBasic;

/// One battle-zone set of a level scene: its waves of enemies, its doors and timed objects.
class EnemyIterationCounter final : public engine::Component {
  public:
    struct EnemyCount {
        std::vector<engine::Ref<EnemyBasic>> enemyOnIteration;
        static void Describe(engine::Fields<EnemyCount>& f);
    };

    std::vector<EnemyCount> enemyIterations;
    std::vector<engine::Ref<engine::Animator>> doors;
    std::vector<engine::Ref<engine::Object>> uselessOptimizeObjects;
    std::vector<engine::Ref<engine::Object>> activateInTimeObjects;

    static void Describe(engine::Fields<EnemyIterationCounter>& f);
    void OnStart() override;

    /// Fires the trigger "open" of door doorID; an index outside the doors does nothing.
    void OpenDoor(int doorID);
    /// Shows timed object objID; an index outside the list does nothing.
    void ActivateObject(int objID);
};
