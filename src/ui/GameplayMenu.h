#pragma once
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "ui/Menu.h"

class BulletGameplay;

/// The display while a level is played: the magazine field, one icon per round of the weapon's
/// magazine, sized to fit the row whatever the magazine, with the rounds left as a number beside it.
/// The held rig spends an icon per shot and arms them all again as it reloads; the field shows while
/// a level starts and each battle zone is open.
class GameplayMenu final : public Menu {
  public:
    engine::Ref<engine::Object> bulletsCountField;
    const engine::Template* bulletPrefab = nullptr;
    engine::Ref<engine::Transform> bulletContent;
    /// The rounds left, beside the icons.
    engine::Ref<engine::Text> countText;
    /// Canvas pixels between icons at most; a long magazine packs them closer.
    float maxSpacing = 6;

  private:
    std::vector<engine::Ref<BulletGameplay>> bullets;

  public:
    static void Describe(engine::Fields<GameplayMenu>& f);

    /// Rebuilds the icon row for the current weapon's magazine, every icon armed, and shows it.
    void CreateBullets();
    /// Arms every icon.
    void ReloadBullets();
    /// The last armed icon is spent (the row empties from its end).
    void SpendBullet();
    void ShowBulletField(bool show);
    /// Firing is never refused.
    bool CheckPossibilityToShoot(bool onlyLook);

    /// The icons of the last rebuild, in creation order.
    const std::vector<engine::Ref<BulletGameplay>>& icons() const { return bullets; }
    int ArmedCount() const;

  private:
    void ShowCount();
    /// Sizes the icons so that the row holds them all: as large as the template allows, smaller
    /// (keeping their shape) and closer together for a long magazine.
    void FitIcons();
};
