#pragma once
#include "engine/content/Assets.h"
#include "engine/content/Fields.h"

class WeaponData;

/// The player's live progress, shared by reference by everybody; never written back to content.
class PlayerData final : public engine::Asset {
  public:
    WeaponData* currentWeapon = nullptr;
    int currentMoney = 0;
    float chestDropProgress = 0;
    int currentWorldFromPool = 0;
    int currentLevelInWorld = 0;
    int levelProgress = 0;

    static void Describe(engine::Fields<PlayerData>& f);
};
