/*
 * Fills the unlock screen with a weapon's name and icon, and passes its button's press to
 * GameCore; it closes no screen itself, so what follows is decided there.
 */
#include "ui/NewGunMenu.h"

#include "engine/content/Types.h"
#include "game/GameCore.h"
#include "game/WeaponData.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(NewGunMenu);

void NewGunMenu::Describe(Fields<NewGunMenu>& f) {
    f.Field("gunText", &NewGunMenu::gunText);
    f.Field("gunSprite", &NewGunMenu::gunSprite);
    f.Action("Continue", &NewGunMenu::Continue);
    DescribeMenu(f);
}

void NewGunMenu::SetGun(WeaponData* gun) {
    gunText->text = gun->weaponName;
    gunSprite->sprite = gun->iconSprite;
}

void NewGunMenu::Continue() {
    GameCore::instance->LootBoxWasPicked();
}
