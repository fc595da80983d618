#include "game/AutoplayBot.h"

#include <algorithm>
#include <limits>

#include "enemies/EnemyBasic.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "player/PlayerController.h"
#include "ui/DarkMaskAnimator.h"
#include "ui/FailedMenu.h"
#include "ui/FinishMenu.h"
#include "ui/GameplayMenu.h"
#include "ui/MainMenu.h"
#include "ui/NewGunMenu.h"
#include "ui/UIController.h"

using namespace engine;

namespace {

// A finger moves this far per frame at most: quick, but visibly a drag.
constexpr float kFingerStep = 48.0f;
// The aim counts as on the enemy within this many pixels of the target point.
constexpr float kOnTarget = 14.0f;
// Where on an enemy the bot aims: the upper chest, above most cover.
const vec3 kAimHeight(0, 1.45f, 0);

bool Open(const Object* o) {
    return o && o->IsAlive() && o->activeInHierarchy();
}

}  // namespace

ScriptedInput* AutoplayBot::Script() {
    auto* input = World::current().GetSystem<InputSystem>();
    return input ? input->scripted() : nullptr;
}

void AutoplayBot::Tap(vec2 at) {
    if (ScriptedInput* s = Script()) {
        s->Next().PointerDown(at.x, at.y);
        s->PointerUp();
    }
    ++presses_;
    cooldown_ = 20;
}

bool AutoplayBot::PressButton(Object* screen, const std::string& action) {
    if (!Open(screen)) return false;
    for (Button* b : screen->GetComponentsInChildren<Button>()) {
        if (b->action != action || !b->interactable) continue;
        const vec3 p = b->transform().position();
        Tap(vec2(p.x, p.y));
        return true;
    }
    return false;
}

void AutoplayBot::ReleaseFinger() {
    if (!fingerDown_) return;
    if (ScriptedInput* s = Script()) s->Next().PointerUp();
    fingerDown_ = false;
}

void AutoplayBot::Layout() {
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    UIController* ui = UIController::instance.get();
    GameCore* core = GameCore::instance.get();
    if (!ui || !core) return;
    if (core->dark && Open(&core->dark->object())) {
        ReleaseFinger();
        return;  // a load or a fade is running: the mask takes every press anyway
    }
    // A person takes the new weapon once the opening flash has cleared and it can be seen.
    if (ui->lootBoxBlink && ui->lootBoxBlink->isActiveAndEnabled()) return;
    if (ui->newGunMenu && PressButton(&ui->newGunMenu->object(), "Continue")) return;
    if (ui->finishMenu && Open(&ui->finishMenu->object())) {
        ReleaseFinger();
        if (!ui->finishMenu->expInProgress) PressButton(&ui->finishMenu->object(), "Continue");
        return;
    }
    if (ui->failedMenu && Open(&ui->failedMenu->object())) {
        ReleaseFinger();
        PressButton(&ui->failedMenu->object(), "ReturnToMenu");
        return;
    }
    if (ui->mainMenu && Open(&ui->mainMenu->object())) {
        if (GameController::instance && !core->IsLoadInProgress())
            PressButton(&ui->mainMenu->object(), "StartGame");
        return;
    }
    if (mode_ == Mode::Idle) return;
    if (ui->gameplayMenu && Open(&ui->gameplayMenu->object()) && GameController::instance) {
        if (tappedFor_ != GameController::instance) {
            // The level's first touch never moves the aim: spend it on a tap.
            tappedFor_ = GameController::instance;
            Tap(vec2(static_cast<float>(Screen::width()) * 0.5f,
                     static_cast<float>(Screen::height()) * 0.25f));
            return;
        }
        Battle();
    }
}

void AutoplayBot::Battle() {
    GameController& level = *GameController::instance;
    PlayerController* player = level.player.get();
    Camera* cam = Camera::main();
    if (!player || !cam || !player->inBattle) {
        ReleaseFinger();
        return;
    }
    // The nearest enemy the shot's ray would register (armed, alive, not running to cover); failing
    // that, any armed live enemy, whose bullets still kill.
    const vec3 me = player->transform().position();
    EnemyBasic* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Object* o : World::current().objects()) {
        if (!o->IsAlive() || !o->activeInHierarchy()) continue;
        EnemyBasic* e = o->GetComponent<EnemyBasic>();
        if (!e || !e->alive || !e->canBeKilled) continue;
        const vec3 sp = cam->WorldToScreenPoint(e->transform().position() + kAimHeight);
        if (sp.z <= 0) continue;
        const bool registers = !e->cover || e->reachCover;
        const float score = glm::distance(me, e->transform().position()) + (registers ? 0.0f : 1000.0f);
        if (score < bestScore) {
            bestScore = score;
            best = e;
        }
    }
    if (!best) {
        ReleaseFinger();
        return;
    }
    const vec3 target3 = cam->WorldToScreenPoint(best->transform().position() + kAimHeight);
    const vec2 target(target3.x, target3.y);
    const vec3 aim3 = player->aimPosition();
    const vec2 aim(aim3.x, aim3.y);
    ScriptedInput* s = Script();
    if (!s) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (!fingerDown_) {
        finger_ = vec2(w * 0.5f, h * 0.3f);
        s->Next().PointerDown(finger_.x, finger_.y);
        fingerDown_ = true;
        return;
    }
    vec2 delta = target - aim;
    const float len = glm::length(delta);
    if (len > kOnTarget * 0.5f) {
        if (len > kFingerStep) delta *= kFingerStep / len;
        vec2 next = finger_ + delta;
        if (next.x < 0 || next.y < 0 || next.x > w || next.y > h) {
            // Out of room on the glass: lift and put the finger down again, like on a trackpad.
            ReleaseFinger();
            return;
        }
        finger_ = next;
        s->Next().PointerMove(finger_.x, finger_.y);
    }
}
