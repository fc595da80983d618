#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// On the player's bullet objects: kills the armed enemy it touches, blows barrels, and removes
/// itself after 5 s.
class BulletDistance final : public engine::Component {
  public:
    engine::vec3 target{0};
    bool ImFlyToImmortal = false;

    static void Describe(engine::Fields<BulletDistance>& f);
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
