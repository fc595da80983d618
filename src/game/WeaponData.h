#pragma once
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/render/Sprite.h"

/// One weapon: display data, shooting parameters, model and bullet templates, unlocked flag.
class WeaponData final : public engine::Asset {
  public:
    std::string weaponName;
    int power = 0;
    int ammo = 0;
    int bulletsPerAmmo = 1;
    float timeBetweenShoots = 0.1f;
    std::string type;
    bool isAvalable = false;
    const engine::Template* gunPrefab = nullptr;
    const engine::Template* bulletPrefab = nullptr;
    float shootTimer = 0;
    engine::vec3 handOffset{0, 0, 0};
    bool shotgun = false;
    engine::Sprite* iconSprite = nullptr;
    /// One round on the gameplay magazine field (a cartridge, a shell, an arrow); the field's own
    /// picture without one.
    engine::Sprite* ammoIcon = nullptr;

    static void Describe(engine::Fields<WeaponData>& f);
};
