#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

/// One bullet icon of the magazine display.
class BulletGameplay final : public engine::Component {
  public:
    /// Enabled while the bullet counts as loaded.
    engine::Ref<engine::Image> armed;

    static void Describe(engine::Fields<BulletGameplay>& f);

    void SelectAsArmed(bool ar);
};
