/*
 * Builds the weapon grid afresh each time the screen is enabled and keeps one slot marked.
 * CreateInventoryElements marks the slot whose weapon is the player's current one; later choices
 * arrive through UpdateSelectedElement, which moves the mark and saves. Both fill the panel
 * through SetInfoParameters, which reads currentActiveElement, so that has to be set first.
 */
#include "ui/ShopArsenalMenu.h"

#include <string>

#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "game/GameCore.h"
#include "game/WeaponData.h"
#include "save/SaveManager.h"
#include "ui/InventoryElement.h"
#include "ui/UIController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ShopArsenalMenu);

void ShopArsenalMenu::Describe(Fields<ShopArsenalMenu>& f) {
    f.Field("gunName", &ShopArsenalMenu::gunName);
    f.Field("power", &ShopArsenalMenu::power);
    f.Field("ammo", &ShopArsenalMenu::ammo);
    f.Field("type", &ShopArsenalMenu::type);
    f.Field("gunSprite", &ShopArsenalMenu::gunSprite);
    f.Field("forFutureParameter", &ShopArsenalMenu::forFutureParameter);
    f.Field("inventoryPrefab", &ShopArsenalMenu::inventoryPrefab);
    f.Field("inventoryBase", &ShopArsenalMenu::inventoryBase);
    f.Action("BackToMainMenu", &ShopArsenalMenu::BackToMainMenu);
    DescribeMenu(f);
}

void ShopArsenalMenu::OnEnable() {
    // Rebuilt at every opening, so new unlocks and the current choice always show as they are.
    if (GameCore::instance) CreateInventoryElements();
}

void ShopArsenalMenu::CreateInventoryElements() {
    for (auto& slot : elements)
        if (slot) Destroy(slot->object());
    const std::vector<WeaponData*>& guns = GameCore::instance->allGuns;
    const WeaponData* current = GameCore::instance->playerData->currentWeapon;
    // A negative forFutureParameter counts as 0, since the cast to size_t would turn it into a
    // huge number. With 5 guns and 2 extra slots n is 7: slots 0 to 4 get weapons, 5 and 6 get
    // null.
    const size_t n = static_cast<size_t>(forFutureParameter > 0 ? forFutureParameter : 0) + guns.size();
    elements.assign(n, Ref<InventoryElement>{});
    for (size_t i = 0; i < n; ++i) {
        Object* copy = Instantiate(inventoryPrefab, inventoryBase.get());
        InventoryElement* slot = copy ? copy->GetComponent<InventoryElement>() : nullptr;
        // elements already has its full size, so stopping here leaves this entry and the later
        // ones null; code that walks slots() has to expect that.
        if (!slot) return;
        slot->myMenu = this;
        if (i < guns.size()) {
            slot->myGun = guns[i];
            if (guns[i] == current) {
                slot->Activate(guns[i], true);
                currentActiveElement = slot;
                SetInfoParameters();
            } else {
                slot->Activate(guns[i], false);
            }
        } else {
            slot->Activate(nullptr, false);
        }
        elements[i] = slot;
    }
}

void ShopArsenalMenu::SetInfoParameters() {
    if (!currentActiveElement || !currentActiveElement->myGun) return;
    const WeaponData& w = *currentActiveElement->myGun;
    gunName->text = w.weaponName;
    power->text = "Power: " + std::to_string(w.power);
    ammo->text = "Ammo: " + std::to_string(w.ammo);
    type->text = "Type: " + w.type;
    gunSprite->sprite = w.iconSprite;
}

void ShopArsenalMenu::UpdateSelectedElement(InventoryElement* newElem) {
    // The old mark is cleared before the new one is set, so choosing the slot that is already
    // marked turns it off and on again and leaves it marked.
    if (currentActiveElement) currentActiveElement->Activate(currentActiveElement->myGun, false);
    currentActiveElement = newElem;
    newElem->Activate(newElem->myGun, true);
    SetInfoParameters();
    SaveManager::instance->UpdateSavedData();
}

InventoryElement* ShopArsenalMenu::currentSlot() const {
    return currentActiveElement.get();
}

void ShopArsenalMenu::BackToMainMenu() {
    UIController::instance->MainMenu(true);
    OpenCloseMenu(false);
}
