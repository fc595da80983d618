/*
 * Shows one weapon slot and handles its button. Activate chooses the display from the gun passed
 * in, while SelectGun works on myGun, writes it to the player data and then tells both menus.
 */
#include "ui/InventoryElement.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/GameCore.h"
#include "game/WeaponData.h"
#include "ui/MainMenu.h"
#include "ui/ShopArsenalMenu.h"
#include "ui/UIController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(InventoryElement);

void InventoryElement::Describe(Fields<InventoryElement>& f) {
    f.Field("active", &InventoryElement::active);
    f.Field("gunSprite", &InventoryElement::gunSprite);
    f.Field("questionText", &InventoryElement::questionText);
    f.Field("myGun", &InventoryElement::myGun);
    f.Field("myMenu", &InventoryElement::myMenu);
    f.Action("SelectGun", &InventoryElement::SelectGun);
    f.Action("SetZero", &InventoryElement::SetZero);
}

void InventoryElement::Activate(WeaponData* gun, bool act) {
    if (gun && gun->isAvalable) {
        gunSprite->SetEnabled(true);
        gunSprite->sprite = gun->iconSprite;
        questionText->SetEnabled(false);
    } else {
        gunSprite->SetEnabled(false);
        questionText->SetEnabled(true);
    }
    active->SetEnabled(act);
}

void InventoryElement::SelectGun() {
    // Extra slots have no gun, so the null test comes first; a tap on those or on a locked gun
    // changes nothing.
    if (!myGun || !myGun->isAvalable) return;
    // Has to precede the main menu call below, which reads currentWeapon to pick its icon.
    GameCore::instance->playerData->currentWeapon = myGun;
    myMenu->UpdateSelectedElement(this);
    UIController::instance->mainMenu->ToShopGunSpriteChange();
}

void InventoryElement::SetZero() {
    transform().SetSiblingIndex(0);
}
