#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ShopArsenalMenu;
class WeaponData;

/// One slot of the arsenal grid: a weapon's icon, or a question mark when locked or empty.
class InventoryElement final : public engine::Component {
  public:
    /// Frame on the current weapon's slot.
    engine::Ref<engine::Image> active;
    engine::Ref<engine::Image> gunSprite;
    engine::Ref<engine::Text> questionText;
    /// Null on the extra slots after the real weapons.
    WeaponData* myGun = nullptr;
    engine::Ref<ShopArsenalMenu> myMenu;

    static void Describe(engine::Fields<InventoryElement>& f);

    /// Icon for an unlocked gun, else the question mark; the frame exactly when act.
    void Activate(WeaponData* gun, bool act);
    /// The slot's button: makes an unlocked weapon current and saves.
    void SelectGun();
    /// Moves the slot to the first place among its siblings.
    void SetZero();
};
