#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"

/// On the player's arrow: launches itself, sticks at the first collider ahead that is not an
/// enemy's, and from then on drags the enemy body part its ray met first onto that point. It kills
/// nothing itself; the arrow's BulletDistance does.
class ArrowLogic final : public engine::Component {
  public:
    engine::Ref<engine::Rigidbody> rig;
    bool isOut = false;
    engine::Ref<engine::Transform> enemy;
    bool hitEnemy = false;
    engine::vec3 hitTransform{0};

    static void Describe(engine::Fields<ArrowLogic>& f);
    void OnStart() override;
    void OnUpdate() override;
};
