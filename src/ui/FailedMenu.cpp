#include "ui/FailedMenu.h"

#include <algorithm>
#include <string>

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/GameCore.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(FailedMenu);

void FailedMenu::Describe(Fields<FailedMenu>& f) {
    f.Field("levelInfoText", &FailedMenu::levelInfoText);
    f.Field("alphaSpeed", &FailedMenu::alphaSpeed);
    f.Action("ReturnToMenu", &FailedMenu::ReturnToMenu);
    DescribeMenu(f);
}

void FailedMenu::OnEnable() {
    // A loss does not count, so this is the number of the level that was lost.
    if (GameCore::instance)
        levelInfoText->text =
            "Level " +
            std::to_string(static_cast<long long>(GameCore::instance->playerData->levelProgress) + 1);
    group = GetComponent<CanvasGroup>();
    if (!group) return;
    group->alpha = 0;
    activate = true;
}

void FailedMenu::OnUpdate() {
    if (!activate || !group) return;
    // Opacity is a fraction: it stops at fully opaque.
    group->alpha = std::min(1.0f, group->alpha + Time::delta() * alphaSpeed);
    if (group->alpha >= 1) activate = false;
}

void FailedMenu::ReturnToMenu() {
    GameCore::instance->LoadNextLevel();
}
