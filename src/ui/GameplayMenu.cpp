#include "ui/GameplayMenu.h"

#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "game/GameCore.h"
#include "ui/BulletGameplay.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(GameplayMenu);

void GameplayMenu::Describe(Fields<GameplayMenu>& f) {
    f.Field("bulletsCountField", &GameplayMenu::bulletsCountField);
    f.Field("bulletPrefab", &GameplayMenu::bulletPrefab);
    f.Field("bulletContent", &GameplayMenu::bulletContent);
    f.Action("CreateBullets", &GameplayMenu::CreateBullets);
    f.Action("ReloadBullets", &GameplayMenu::ReloadBullets);
    f.Action("ShowBulletField", &GameplayMenu::ShowBulletField);
    DescribeMenu(f);
}

void GameplayMenu::CreateBullets() {
    for (auto& icon : bullets)
        if (icon) Destroy(icon->object());
    const int n = GameCore::instance->playerData->currentWeapon->ammo;
    bullets.assign(static_cast<size_t>(n > 0 ? n : 0), Ref<BulletGameplay>{});
    for (int i = 0; i < n; ++i) {
        Object* copy = Instantiate(bulletPrefab, bulletContent.get());
        BulletGameplay* icon = copy ? copy->GetComponent<BulletGameplay>() : nullptr;
        if (!icon) return;
        bullets[static_cast<size_t>(i)] = icon;
        icon->armed->SetEnabled(true);
    }
}

void GameplayMenu::ReloadBullets() {
    for (auto& icon : bullets)
        if (icon) icon->armed->SetEnabled(true);
}

void GameplayMenu::ShowBulletField(bool show) {
    bulletsCountField->SetActive(show);
}

bool GameplayMenu::CheckPossibilityToShoot(bool /*onlyLook*/) {
    return true;
}
