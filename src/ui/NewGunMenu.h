#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Menu.h"

class WeaponData;

/// Presents the weapon a loot box unlocked.
class NewGunMenu final : public Menu {
  public:
    engine::Ref<engine::Text> gunText;
    engine::Ref<engine::Image> gunSprite;

    static void Describe(engine::Fields<NewGunMenu>& f);

    /// The weapon's name and picture.
    void SetGun(WeaponData* gun);
    /// Back to the main menu through the director.
    void Continue();
};
