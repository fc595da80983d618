#pragma once
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Menu.h"

namespace engine {
class AnimationClip;
}

/// The win screen: the level won, the money paid and the loot-box bar filling; continue opens a
/// box when the bar is full, else goes back to the main menu.
class FinishMenu final : public Menu {
  public:
    engine::Ref<engine::Text> levelText;
    /// Filled image, 0..1.
    engine::Ref<engine::Image> lootboxProgress;
    engine::Ref<engine::Text> lootboxText;

  private:
    float progress = 0;

  public:
    engine::Ref<engine::Text> moneyText;
    bool expInProgress = false;
    /// Clip 0 plays when a box opens, clip 1 when the screen opens.
    engine::Ref<engine::ClipPlayer> lootboxAnim;

  private:
    std::vector<engine::AnimationClip*> states;

  public:
    static void Describe(engine::Fields<FinishMenu>& f);

    void OnEnable() override;

    /// Level text, payment and the bar's starting value (the progress before this win).
    void SetParameters(float money);
    /// Starts the bar's fill by points (100 when lootbox), once per opening of the screen.
    void AddExpToLootboxProgress(float points, bool lootbox);
    /// Opens a box when the progress reached 100, else returns to the main menu; saves.
    void Continue();

    /// The loot-box progress after this win, in percent points.
    float currentProgress() const { return progress; }

  private:
    engine::Routine LootBoxProgress(float points);
};
