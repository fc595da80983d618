/*
 * Switches screens, head-up marks and their sounds for callers that reach it through the static
 * instance, which OnCreate sets. Open and close calls pass to the screen, and some add a sound, a
 * routine or a cleanup in one direction only. The blood and loot-box effects are routines that go
 * on after a wait, so they test their image again before touching it. onBlood ties BloodHit to
 * BloodHitEffect, and txt ties InitTextFlow to the cleanup in GameplayMenu.
 */
#include "ui/UIController.h"

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/GameCore.h"
#include "save/PreferencesManager.h"
#include "ui/FailedMenu.h"
#include "ui/FinishMenu.h"
#include "ui/GameplayMenu.h"
#include "ui/HitMarker.h"
#include "ui/MainMenu.h"
#include "ui/NewGunMenu.h"
#include "ui/NumberText.h"
#include "ui/ShopArsenalMenu.h"
#include "ui/SoundBoard.h"
#include "ui/TextFlow.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(UIController);

Ref<UIController> UIController::instance;

void UIController::Describe(Fields<UIController>& f) {
    f.Field("mainCanvas", &UIController::mainCanvas);
    f.Field("mainMenu", &UIController::mainMenu);
    f.Field("gameplayMenu", &UIController::gameplayMenu);
    f.Field("prefsMenu", &UIController::prefsMenu);
    f.Field("arsenalMenu", &UIController::arsenalMenu);
    f.Field("finishMenu", &UIController::finishMenu);
    f.Field("lootboxOpenMenu", &UIController::lootboxOpenMenu);
    f.Field("lootBoxBlink", &UIController::lootBoxBlink);
    f.Field("newGunMenu", &UIController::newGunMenu);
    f.Field("failedMenu", &UIController::failedMenu);
    f.Field("money", &UIController::money);
    f.Field("bloodEffect", &UIController::bloodEffect);
    f.Field("aim", &UIController::aim);
    f.Field("reload", &UIController::reload);
    f.Field("reloadTimer", &UIController::reloadTimer);
    f.Field("flowSpawnPoint", &UIController::flowSpawnPoint);
    f.Field("textFlowPrefab", &UIController::textFlowPrefab);
    f.Field("hitMarker", &UIController::hitMarker);
    f.Action("PreferencesMenu", &UIController::PreferencesMenu);
    f.Action("MainMenu", &UIController::MainMenu);
    f.Action("ArsenalMenu", &UIController::ArsenalMenu);
    f.Action("GameplayMenu", &UIController::GameplayMenu);
    f.Action("FailedMenu", &UIController::FailedMenu);
    f.Action("FinishMenu", &UIController::FinishMenu);
    f.Action("LootboxOpenMenu", &UIController::LootboxOpenMenu);
    f.Action("NewGunOpenMenu", &UIController::NewGunOpenMenu);
    f.Action("UpdateMoneyInfo", &UIController::UpdateMoneyInfo);
    f.Action("SetAimColorAndPulse", &UIController::SetAimColorAndPulse);
    f.Action("BloodHit", &UIController::BloodHit);
    f.Action("Reloading", &UIController::Reloading);
}

void UIController::OnCreate() {
    _reloadTimer = reloadTimer;
    reload->SetEnabled(false);
    // Published before the settings object is activated below, so code run by that activation can
    // already find the controller.
    instance = this;
    // The settings menu publishes itself when its object first becomes active.
    PreferencesMenu(true);
}

void UIController::OnUpdate() {
    if (Input::GetKeyDown(Key::Q)) LootboxOpenMenu(true);
    if (Input::GetKeyDown(Key::W)) lootboxOpenMenu->SetActive(false);
}

void UIController::PreferencesMenu(bool open) {
    // Switches the object directly through its PreferencesManager, where most screens here go
    // through OpenCloseMenu; the effect is the same.
    prefsMenu->object().SetActive(open);
}

void UIController::MainMenu(bool open) {
    mainMenu->OpenCloseMenu(open);
}

void UIController::ArsenalMenu(bool open) {
    arsenalMenu->OpenCloseMenu(open);
}

void UIController::GameplayMenu(bool open) {
    gameplayMenu->OpenCloseMenu(open);
    if (open) return;
    if (txt) Destroy(txt->object());
    // The head-up marks belong to the battle: a result screen or the next main menu never shows
    // them. The hit overlay's routine still runs out and clears its guard on its own schedule.
    if (aim) aim->SetEnabled(false);
    if (bloodEffect) bloodEffect->object().SetActive(false);
}

void UIController::FailedMenu(bool open) {
    failedMenu->OpenCloseMenu(open);
    if (open) SoundBoard::Play("lose");
}

void UIController::FinishMenu(bool open) {
    finishMenu->OpenCloseMenu(open);
    if (open) SoundBoard::Play("win");
}

void UIController::LootboxOpenMenu(bool open) {
    lootboxOpenMenu->SetActive(open);
    // Closing only hides the object: a blink already running goes on to its own end.
    if (!open) return;
    StartRoutine(LootBoxBlinkEffect());
    SoundBoard::Play("lootbox");
}

void UIController::NewGunOpenMenu(bool open) {
    newGunMenu->OpenCloseMenu(open);
    if (!open) return;
    mainMenu->RedAlert();
    SoundBoard::Play("reveal");
}

void UIController::ShowHitMarker(bool kill) {
    // The marker takes its place from the aim mark, so it needs both to be set; the hit sound
    // plays either way.
    if (hitMarker && aim) hitMarker->Show(aim->transform().position(), kill);
    SoundBoard::Play("hit");
}

void UIController::UpdateMoneyInfo() {
    if (money.empty()) return;
    // The text is made once and shared by the labels. Money passes through a float, so it turns to
    // exponent form from ten million on: 12345678 shows as 1.234568E+07.
    const std::string text =
        GeneralNumberText(static_cast<float>(GameCore::instance->playerData->currentMoney));
    for (auto& label : money)
        label->text = text;
}

void UIController::SetAim(bool active, vec3 pos) {
    if (!active || !aim || onReload) return;
    aim->transform().SetPosition(pos);
}

void UIController::SetAimColorAndPulse(bool activate) {
    // The aim image has to be set, but its Animator may be missing; the colour then still changes
    // without the pulse.
    if (auto* anim = aim->GetComponent<Animator>()) anim->SetBool("pulse", activate);
    aim->color = activate ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
}

void UIController::BloodHit() {
    // The guard holds until BloodHitEffect has waited its half second. A second hit 0.3 s after
    // the first adds neither overlay nor sound, while one 0.6 s after it gets both.
    if (onBlood) return;
    StartRoutine(BloodHitEffect());
    onBlood = true;
    SoundBoard::Play("player_hit");
}

void UIController::Reloading() {}

TextFlow* UIController::lastTextFlow() const {
    return txt.get();
}

void UIController::InitTextFlow(const std::string& text, Color /*c*/) {
    if (!textFlowPrefab) return;
    // Without a flowSpawnPoint the copy gets no parent, and Init then returns before it looks for
    // older texts to move.
    Object* copy = Instantiate(textFlowPrefab, flowSpawnPoint ? flowSpawnPoint.get() : nullptr);
    if (!copy) return;
    txt = copy->GetComponent<TextFlow>();
    // Placed before Init, which moves the older texts under the same parent and leaves this one at
    // the spawn point. With a step of 170, the oldest of three has been moved up by 340 in all.
    copy->transform().SetLocalPosition({0, 0, 0});
    if (txt) txt->Init(text);
}

Routine UIController::BloodHitEffect() {
    bloodEffect->object().SetActive(true);
    if (auto* anim = bloodEffect->GetComponent<Animator>()) anim->SetTrigger("hit");
    co_await Seconds(0.5f);
    // The image may have gone during the wait, so it is tested again. onBlood is cleared in either
    // case, or no later hit would show.
    if (bloodEffect) bloodEffect->object().SetActive(false);
    onBlood = false;
}

// The image is enabled at 0 s, made fully opaque at 1.9 s, then made transparent and disabled at
// 2.9 s. The red, green and blue seen at 1.9 s are written back both times, so the routine itself
// changes only the alpha.
Routine UIController::LootBoxBlinkEffect() {
    lootBoxBlink->SetEnabled(true);
    co_await Seconds(1.9f);
    if (!lootBoxBlink) co_return;
    const Color seen = lootBoxBlink->color;
    lootBoxBlink->color = {seen.r, seen.g, seen.b, 1};
    co_await Seconds(1);
    if (!lootBoxBlink) co_return;
    lootBoxBlink->color = {seen.r, seen.g, seen.b, 0};
    lootBoxBlink->SetEnabled(false);
}

Routine UIController::Reload() {
    co_await Seconds(0.1f);
    reload->transform().SetPosition(aim->transform().position());
    aim->SetEnabled(false);
    reload->SetEnabled(true);
    while (_reloadTimer > 0) {
        _reloadTimer -= Time::delta();
        Transform& t = reload->transform();
        t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(7.0f), vec3{0, 0, 1}));
        t.SetPosition(aim->transform().position());
        co_await NextFixedStep();
    }
    _reloadTimer = reloadTimer;
    aim->SetEnabled(true);
    reload->SetEnabled(false);
    onReload = false;
}
