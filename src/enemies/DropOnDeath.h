#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EnemyBasic;

/// On an enemy's gun: when its owner dies the gun leaves the hand and falls with physics, and
/// the body's fall is heard a moment later.
class DropOnDeath final : public engine::Component {
  public:
    float mass = 2;
    float fallSoundDelay = 0.45f;  // game seconds after the death

    static void Describe(engine::Fields<DropOnDeath>& f);
    void OnStart() override;
    void OnUpdate() override;

  private:
    engine::Routine FallSound();
    engine::Ref<EnemyBasic> owner_;
    bool dropped_ = false;
};
