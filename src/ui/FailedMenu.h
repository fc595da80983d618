#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/Menu.h"

/// The loss screen: fades in with the number of the level lost and returns to the main menu.
class FailedMenu final : public Menu {
  public:
    engine::Ref<engine::Text> levelInfoText;

  private:
    engine::Ref<engine::CanvasGroup> group;

  public:
    /// Opacity gained per second of frame time.
    float alphaSpeed = 5;

  private:
    bool activate = false;

  public:
    static void Describe(engine::Fields<FailedMenu>& f);

    void OnEnable() override;
    void OnUpdate() override;

    /// Back to the main menu through the director.
    void ReturnToMenu();

    /// The fade-in is running.
    bool isFading() const { return activate; }
};
