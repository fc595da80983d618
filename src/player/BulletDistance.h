#pragma once
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class EnemyBasic;

/// On the player's bullet objects: kills the armed enemy it touches, blows barrels, and removes
/// itself after 5 s. An arrow (an object that also carries ArrowLogic) is never removed: it kills
/// each enemy it passes through once and flies on to stick.
class BulletDistance final : public engine::Component {
  public:
    engine::vec3 target{0};
    bool ImFlyToImmortal = false;

    static void Describe(engine::Fields<BulletDistance>& f);
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool arrow_ = false;
    // Enemies this arrow has already dealt with: its shaft keeps touching the body it pins.
    std::vector<engine::Ref<EnemyBasic>> met_;
};
