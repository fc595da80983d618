#pragma once
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Menu.h"

class InventoryElement;

/// The arsenal: every weapon in a grid of slots, the current one marked, its data in a panel.
class ShopArsenalMenu final : public Menu {
  public:
    engine::Ref<engine::Text> gunName;
    engine::Ref<engine::Text> power;
    engine::Ref<engine::Text> ammo;
    engine::Ref<engine::Text> type;
    engine::Ref<engine::Image> gunSprite;
    /// Extra locked slots shown after the real weapons.
    int forFutureParameter = 0;
    const engine::Template* inventoryPrefab = nullptr;
    engine::Ref<engine::Transform> inventoryBase;

  private:
    std::vector<engine::Ref<InventoryElement>> elements;
    engine::Ref<InventoryElement> currentActiveElement;

  public:
    static void Describe(engine::Fields<ShopArsenalMenu>& f);

    void OnEnable() override;

    /// Rebuilds the slots from the director's weapons, marking the current one.
    void CreateInventoryElements();
    /// The panel from the current slot's weapon; kept as it was without one.
    void SetInfoParameters();
    /// Moves the mark to newElem, refills the panel and saves.
    void UpdateSelectedElement(InventoryElement* newElem);
    void BackToMainMenu();

    /// The slots of the last opening, in order.
    const std::vector<engine::Ref<InventoryElement>>& slots() const { return elements; }
    /// The slot marked as current (null when none is).
    InventoryElement* currentSlot() const;
};
