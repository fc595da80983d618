#pragma once
#include "engine/animation/Animator.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "game/WeaponData.h"
#include "weapons/RigLayout.h"

/// On the bow model the player rig holds: turns the player's shot and reload flags into the
/// bow's "shoot" and "end" triggers. The arrows themselves are the player's bullet objects.
class BowScript final : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;
    WeaponData* weaponPrefs = nullptr;
    /// The arrows the gameplay field shows: one per shot, all back when the bow is let down.
    rig::Magazine quiver;

    static void Describe(engine::Fields<BowScript>& f);
    void OnStart() override;
    void OnUpdate() override;
};
