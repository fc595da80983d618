/*
 * Shows the magazine as a row of bullet icons with a count beside it. CreateBullets builds one
 * icon per round of the current weapon and sizes the row; SpendBullet and ReloadBullets then
 * switch those icons off and on. No separate ammo number is kept here: the count is read from the
 * icons' armed images.
 */
#include "ui/GameplayMenu.h"

#include <algorithm>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameCore.h"
#include "game/PlayerData.h"
#include "game/WeaponData.h"
#include "ui/BulletGameplay.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(GameplayMenu);

void GameplayMenu::Describe(Fields<GameplayMenu>& f) {
    f.Field("bulletsCountField", &GameplayMenu::bulletsCountField);
    f.Field("bulletPrefab", &GameplayMenu::bulletPrefab);
    f.Field("bulletContent", &GameplayMenu::bulletContent);
    f.Field("countText", &GameplayMenu::countText);
    f.Field("maxSpacing", &GameplayMenu::maxSpacing);
    f.Action("CreateBullets", &GameplayMenu::CreateBullets);
    f.Action("ReloadBullets", &GameplayMenu::ReloadBullets);
    f.Action("ShowBulletField", &GameplayMenu::ShowBulletField);
    DescribeMenu(f);
}

void GameplayMenu::CreateBullets() {
    for (auto& icon : bullets)
        if (icon) Destroy(icon->object());
    const WeaponData* weapon = GameCore::instance->playerData->currentWeapon;
    const int n = weapon->ammo;
    bullets.assign(static_cast<size_t>(n > 0 ? n : 0), Ref<BulletGameplay>{});
    for (int i = 0; i < n; ++i) {
        Object* copy = Instantiate(bulletPrefab, bulletContent.get());
        BulletGameplay* icon = copy ? copy->GetComponent<BulletGameplay>() : nullptr;
        // Slots not yet filled stay empty references, which is why the loops over bullets test
        // each icon.
        if (!icon) return;
        bullets[static_cast<size_t>(i)] = icon;
        icon->armed->SetEnabled(true);
        // The weapon's own round (a shell, an arrow) where it has one, on the slot and its fill.
        if (weapon->ammoIcon)
            for (Image* image : copy->GetComponentsInChildren<Image>(true))
                image->sprite = weapon->ammoIcon;
    }
    FitIcons();
    ShowCount();
    // The previous level hid the field with its last zone.
    if (bulletsCountField) bulletsCountField->SetActive(true);
}

void GameplayMenu::FitIcons() {
    auto* row = bulletContent ? bulletContent->object().GetComponent<RectTransform>() : nullptr;
    if (!row || bullets.empty() || !bullets[0]) return;
    auto* first = bullets[0]->object().GetComponent<RectTransform>();
    if (!first) return;
    // Read before the loop below overwrites it, so this has to run on fresh copies; a second run
    // would start from the shrunken size.
    const vec2 full = first->sizeDelta;  // the template's size: the largest an icon is drawn
    const float n = static_cast<float>(bullets.size());
    const vec2 room = row->size();
    const float slot = room.x / n;
    // Shrinks icon and gap in proportion. With icons 40 wide, maxSpacing 10 and a row of 300, ten
    // icons get slots of 30 and a width of 24; three icons get slots of 100 and keep 40.
    const float width = std::min(full.x, slot * (full.x / (full.x + maxSpacing)));
    const vec2 size = full * (width / full.x);
    for (auto& icon : bullets)
        if (auto* rt = icon ? icon->object().GetComponent<RectTransform>() : nullptr) rt->sizeDelta = size;
    // Shares the leftover width among the gaps: 60 over 9 gaps gives about 6.7 in the ten-icon
    // case. The inner max avoids dividing by zero for a single icon.
    if (auto* layout = bulletContent->object().GetComponent<HorizontalLayoutGroup>())
        layout->spacing = std::min(maxSpacing, std::max(0.0f, (room.x - n * width) / std::max(n - 1, 1.0f)));
}

void GameplayMenu::ReloadBullets() {
    // Reuses the icons of the last CreateBullets, so a weapon with another ammo size needs that
    // call instead.
    for (auto& icon : bullets)
        if (icon) icon->armed->SetEnabled(true);
    ShowCount();
}

void GameplayMenu::SpendBullet() {
    // Goes from the last icon back, so the row empties from its end; with none armed nothing
    // changes.
    for (auto it = bullets.rbegin(); it != bullets.rend(); ++it)
        if (*it && (*it)->armed->enabled()) {
            (*it)->SelectAsArmed(false);
            break;
        }
    ShowCount();
}

int GameplayMenu::ArmedCount() const {
    int n = 0;
    for (auto& icon : bullets)
        n += icon && icon->armed->enabled();
    return n;
}

void GameplayMenu::ShowCount() {
    if (countText) countText->text = std::to_string(ArmedCount());
}

void GameplayMenu::ShowBulletField(bool show) {
    bulletsCountField->SetActive(show);
}

bool GameplayMenu::CheckPossibilityToShoot(bool /*onlyLook*/) {
    // Puts no condition on shooting; the armed icons are not consulted.
    return true;
}
