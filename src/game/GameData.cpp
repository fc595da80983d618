/*
 * Registers the player and weapon assets and binds each data key to the member it fills. The
 * strings are the link to content, so a key may change only together with the data.
 */
#include "engine/content/Types.h"
#include "game/PlayerData.h"
#include "game/WeaponData.h"

using engine::Fields;

ENGINE_REGISTER_ASSET(PlayerData);
ENGINE_REGISTER_ASSET(WeaponData);

void PlayerData::Describe(Fields<PlayerData>& f) {
    f.Field("currentWeapon", &PlayerData::currentWeapon);
    f.Field("currentMoney", &PlayerData::currentMoney);
    f.Field("chestDropProgress", &PlayerData::chestDropProgress);
    // GameCore uses this as an index into its worlds and currentLevelInWorld as an index into that
    // world's levels, so both have to stay in range together.
    f.Field("currentWorldFromPool", &PlayerData::currentWorldFromPool);
    f.Field("currentLevelInWorld", &PlayerData::currentLevelInWorld);
    f.Field("levelProgress", &PlayerData::levelProgress);
}

void WeaponData::Describe(Fields<WeaponData>& f) {
    f.Field("weaponName", &WeaponData::weaponName);
    f.Field("power", &WeaponData::power);
    f.Field("ammo", &WeaponData::ammo);
    f.Field("bulletsPerAmmo", &WeaponData::bulletsPerAmmo);
    // Spaces the rounds of one burst, while shootTimer holds back the next shot.
    f.Field("timeBetweenShoots", &WeaponData::timeBetweenShoots);
    f.Field("type", &WeaponData::type);
    f.Field("isAvalable", &WeaponData::isAvalable);
    f.Field("gunPrefab", &WeaponData::gunPrefab);
    f.Field("bulletPrefab", &WeaponData::bulletPrefab);
    f.Field("shootTimer", &WeaponData::shootTimer);
    f.Field("handOffset", &WeaponData::handOffset);
    f.Field("shotgun", &WeaponData::shotgun);
    f.Field("iconSprite", &WeaponData::iconSprite);
    f.Field("ammoIcon", &WeaponData::ammoIcon);
}
