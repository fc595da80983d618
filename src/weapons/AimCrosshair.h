#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

/// The range's centre mark: shown at the hip, hidden while the held keyboard rig aims, when the
/// rig's own sight (a scope's cross, a holographic dot) marks the aim and a second mark would
/// stand in it. The held rig is the active one under `weapons`.
class AimCrosshair final : public engine::Component {
  public:
    engine::Ref<engine::Transform> weapons;
    engine::Ref<engine::Image> mark;

    static void Describe(engine::Fields<AimCrosshair>& f);
    void OnLateUpdate() override;
};
