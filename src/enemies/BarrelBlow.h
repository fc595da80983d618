#pragma once
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

class EnemyBasic;

/// An explosive barrel: blows up the enemies listed around it once every one of them is armed.
class BarrelBlow final : public engine::Component {
  public:
    std::vector<engine::Ref<EnemyBasic>> enemiesAround;
    const engine::Template* blowPrefab = nullptr;

    static void Describe(engine::Fields<BarrelBlow>& f);
    void Blow();
};
