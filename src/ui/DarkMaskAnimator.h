#pragma once
#include "engine/animation/Animator.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The dark screen mask over level changes. Its look and timing are its animation's: the
/// triggers "zoom in" (darken) and "zoom out" (clear), whose ends call AllIsDark and ZoomComplete.
class DarkMaskAnimator final : public engine::Component {
  private:
    engine::Ref<engine::Animator> anim;

  public:
    static void Describe(engine::Fields<DarkMaskAnimator>& f);

    void OnCreate() override;

    /// The screen starts to darken.
    void SetDark();
    /// The screen starts to clear.
    void SetLight();
    /// Animation event at the end of the darkening: tells the director.
    void AllIsDark();
    /// Animation event at the end of the clearing: the mask's object goes inactive.
    void ZoomComplete();
};
