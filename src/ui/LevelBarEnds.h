#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

/// Keeps the level bar's first and last numbers just beside its outermost segments, however
/// many segments the world's bar has (the segments sit centred in their row).
class LevelBarEnds final : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> first;
    engine::Ref<engine::RectTransform> last;
    engine::Ref<engine::RectTransform> bars;  // carries the row's horizontal layout
    float gap = 26;                           // canvas pixels between a number and its segment

    static void Describe(engine::Fields<LevelBarEnds>& f);
    void OnLateUpdate() override;
};
