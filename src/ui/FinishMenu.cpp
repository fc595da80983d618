/*
 * Shows the result of a won level and animates the loot-box bar. SetParameters loads the progress
 * before the win, and AddExpToLootboxProgress fills on from there, so it has to be called second.
 * Continue then picks the loot box or the next level and stores the remaining progress.
 */
#include "ui/FinishMenu.h"

#include <cmath>
#include <string>

#include "engine/content/Types.h"
#include "game/GameCore.h"
#include "save/SaveManager.h"
#include "ui/NumberText.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(FinishMenu);

namespace {
// 50 steps of 0.03 s make a fill of about 1.5 seconds, whatever the points.
constexpr int kFillSteps = 50;
constexpr float kFillStepSeconds = 0.03f;
}  // namespace

void FinishMenu::Describe(Fields<FinishMenu>& f) {
    f.Field("levelText", &FinishMenu::levelText);
    f.Field("lootboxProgress", &FinishMenu::lootboxProgress);
    f.Field("lootboxText", &FinishMenu::lootboxText);
    f.Field("moneyText", &FinishMenu::moneyText);
    f.Field("expInProgress", &FinishMenu::expInProgress);
    f.Field("lootboxAnim", &FinishMenu::lootboxAnim);
    f.Action("Continue", &FinishMenu::Continue);
    DescribeMenu(f);
}

void FinishMenu::OnEnable() {
    // A fill cut short by the previous closing must not block this opening's fill.
    expInProgress = false;
    states.clear();
    states.insert(states.end(), lootboxAnim->clips.begin(), lootboxAnim->clips.end());
    if (states.size() > 1) lootboxAnim->Play(states[1]);
}

void FinishMenu::SetParameters(float money) {
    const PlayerData& player = *GameCore::instance->playerData;
    progress = player.chestDropProgress;
    // levelProgress counts from 0, so a value of 4 shows "Level 5".
    levelText->text = "Level " + std::to_string(static_cast<long long>(player.levelProgress) + 1);
    lootboxProgress->fillAmount = progress / 100;
    moneyText->text = "+" + GeneralNumberText(money);
    lootboxText->text = GeneralNumberText(progress);
}

void FinishMenu::AddExpToLootboxProgress(float points, bool lootbox) {
    if (expInProgress) return;
    StartRoutine(LootBoxProgress(lootbox ? 100.0f : points));
    expInProgress = true;
}

Routine FinishMenu::LootBoxProgress(float points) {
    float shown = progress;
    // From 40 with 30 points, the bar climbs 0.6 a step to 70. With 100 points it climbs 2 a step,
    // stops at 100 after 30 steps and waits out the rest, while progress is already 140.
    const float step = points / kFillSteps;
    int count = 0;
    // The final value is known at once, so Continue acts on it even during the fill.
    progress = progress + points;
    for (;;) {
        shown = shown + step;
        count = count + 1;
        if (shown > 100) shown = 100;
        lootboxProgress->fillAmount = shown / 100;
        lootboxText->text = std::to_string(std::lround(shown)) + "%";
        co_await Seconds(kFillStepSeconds);
        if (count >= kFillSteps) break;
    }
    expInProgress = false;
}

void FinishMenu::Continue() {
    if (progress >= 100) {
        GameCore::instance->OpenLootbox();
        if (!states.empty()) lootboxAnim->Play(states[0]);
        progress = 0;  // points above 100 are dropped
    } else {
        GameCore::instance->LoadNextLevel();
    }
    // Must precede the save, which copies chestDropProgress from the live player data.
    GameCore::instance->playerData->chestDropProgress = progress;
    SaveManager::instance->UpdateSavedData();
}
