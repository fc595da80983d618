#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

/// Covers the frozen game while the window has no focus, so a paused game says so.
class PauseScreen final : public engine::Component {
  public:
    engine::Ref<engine::Object> screen;

    static void Describe(engine::Fields<PauseScreen>& f);
    void OnCreate() override { Refresh(); }
    void OnUpdate() override { Refresh(); }

  private:
    void Refresh();
};
