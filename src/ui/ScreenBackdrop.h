#pragma once
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

/// An opaque backdrop behind the result screens: it is up in the very frame a screen opens, so
/// a screen that fades in never shows the bare sky of a level being unloaded behind it.
class ScreenBackdrop final : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> screens;
    engine::Ref<engine::Object> backdrop;

    static void Describe(engine::Fields<ScreenBackdrop>& f);
    void OnLateUpdate() override;
};
