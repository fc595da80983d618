#pragma once
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "ui/Menu.h"

class BulletGameplay;

/// The display while a level is played: the magazine field, one icon per bullet of the weapon.
class GameplayMenu final : public Menu {
  public:
    engine::Ref<engine::Object> bulletsCountField;
    const engine::Template* bulletPrefab = nullptr;
    engine::Ref<engine::Transform> bulletContent;

  private:
    std::vector<engine::Ref<BulletGameplay>> bullets;

  public:
    static void Describe(engine::Fields<GameplayMenu>& f);

    /// Rebuilds the icon row for the current weapon's magazine, every icon armed.
    void CreateBullets();
    /// Arms every icon.
    void ReloadBullets();
    void ShowBulletField(bool show);
    /// Firing is never refused.
    bool CheckPossibilityToShoot(bool onlyLook);

    /// The icons of the last rebuild, in creation order.
    const std::vector<engine::Ref<BulletGameplay>>& icons() const { return bullets; }
};
