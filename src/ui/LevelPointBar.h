#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

/// One level of the main menu's level bar.
class LevelPointBar final : public engine::Component {
  public:
    engine::Ref<engine::Object> lootbox;
    engine::Ref<engine::Image> myImage;

    static void Describe(engine::Fields<LevelPointBar>& f);

    /// Colours the bar; the loot-box marker shows exactly on levels that give a box.
    void SetProgressParameter(engine::Color col, bool box);
};
