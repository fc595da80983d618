#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

/// Replaces every scene by one scene of the build list (the firing range from the main menu, the
/// main scene from the range, which then starts as it does at launch), with the time scale back
/// at 1 so no slow motion carries over. With `onEscape` the Escape key does it too.
class SceneSwitch final : public engine::Component {
  public:
    int buildIndex = 1;
    bool onEscape = false;

    static void Describe(engine::Fields<SceneSwitch>& f);
    void OnUpdate() override;
    /// The button's action. A second call before the switch happens is ignored.
    void Switch();

  private:
    bool switching_ = false;
};
