#include "game/AutoplayBot.h"

#include <algorithm>
#include <limits>

#include "enemies/EnemyBasic.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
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
#include "ui/KillCam.h"
#include "ui/MainMenu.h"
#include "ui/NewGunMenu.h"
#include "ui/UIController.h"

using namespace engine;

namespace {

// A finger moves this far per frame at most: quick, but visibly a drag.
constexpr float kFingerStep = 48.0f;
// The aim counts as on the enemy within this many pixels of the target point.
constexpr float kOnTarget = 14.0f;
// Where on an enemy the bot aims: the upper chest, above most cover. With a body, the middle of
// its chest part (it kneels and leans with the body); without one, this high above its feet.
const vec3 kAimHeight(0, 1.45f, 0);
const vec3 kChestCentre(0, 0.26f, 0);

vec3 AimPoint(const EnemyBasic& e) {
    if (e.defaultForceRig) return e.defaultForceRig->transform().TransformPoint(kChestCentre);
    return e.transform().position() + kAimHeight;
}
// A person's drag on a phone: about a screen width in half a second.
constexpr float kHumanSpeedMean = 2000, kHumanSpeedSd = 300;
// Reaction to a new target (seconds), and how often and how long a person hesitates first.
constexpr float kReactionMean = 0.3f, kReactionSd = 0.07f;
constexpr float kHesitateChance = 0.2f, kHesitateMin = 0.25f, kHesitateMax = 0.8f;
// Aim error (pixels, each axis) and the overshoot past the target (share of the drag).
constexpr float kAimErrorSd = 10, kOvershootMin = 0.05f, kOvershootMax = 0.2f;
// How long a person's mark sits on a target that does not fall before they correct it (seconds).
constexpr float kNoticeMiss = 0.6f;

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
        // A person watches the final kill's replay and the win screen coming in before going on.
        const bool replaying = KillCam::instance && KillCam::instance->Reveal() < 1;
        if (!ui->finishMenu->expInProgress && !replaying) PressButton(&ui->finishMenu->object(), "Continue");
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
        const vec3 sp = cam->WorldToScreenPoint(AimPoint(*e));
        if (sp.z <= 0) continue;
        const bool registers = !e->cover || e->reachCover;
        float score = glm::distance(me, e->transform().position()) + (registers ? 0.0f : 1000.0f);
        // A person keeps after the enemy they are aiming at rather than switching to one a hair
        // nearer (each switch costs a reaction time).
        if (mode_ == Mode::Human && o == target_) score -= 10.0f;
        if (score < bestScore) {
            bestScore = score;
            best = e;
        }
    }
    if (!best) {
        ReleaseFinger();
        target_ = nullptr;
        return;
    }
    const vec3 target3 = cam->WorldToScreenPoint(AimPoint(*best));
    const vec3 aim3 = player->aimPosition();
    Drag(vec2(target3.x, target3.y), vec2(aim3.x, aim3.y), &best->object());
}

void AutoplayBot::Drag(vec2 target, vec2 aim, const Object* enemy) {
    ScriptedInput* s = Script();
    if (!s) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const bool human = mode_ == Mode::Human;
    if (human) {
        if (fingerSpeed_ <= 0) fingerSpeed_ = std::max(900.0f, Normal(kHumanSpeedMean, kHumanSpeedSd));
        if (enemy != target_) {
            // A new target: see it, maybe hesitate, then drag there with a little error and overshoot.
            target_ = enemy;
            waitLeft_ = std::clamp(Normal(kReactionMean, kReactionSd), 0.15f, 0.6f);
            if (Uniform(0, 1) < kHesitateChance) waitLeft_ += Uniform(kHesitateMin, kHesitateMax);
            aimError_ = vec2(Normal(0, kAimErrorSd), Normal(0, kAimErrorSd));
            overshoot_ = (target - aim) * Uniform(kOvershootMin, kOvershootMax);
            overshooting_ = true;
            onGoal_ = 0;
        }
        if (waitLeft_ > 0) {
            waitLeft_ -= Time::unscaledDelta();
            return;
        }
    }
    if (!fingerDown_) {
        if (human) {
            // One draw per statement: the order of a call's arguments differs between compilers.
            const float y = h * Uniform(0.2f, 0.45f);
            const float x = w * Uniform(0.35f, 0.65f);
            finger_ = vec2(x, y);
        } else {
            finger_ = vec2(w * 0.5f, h * 0.3f);
        }
        s->Next().PointerDown(finger_.x, finger_.y);
        fingerDown_ = true;
        return;
    }
    vec2 goal = target;
    if (human) {
        goal += aimError_;
        if (overshooting_) goal += overshoot_;
        // The mark stops at the screen's edges; an overshoot past them would never be reached.
        goal = glm::clamp(goal, vec2(kOnTarget), vec2(w, h) - kOnTarget);
    }
    vec2 delta = goal - aim;
    const float len = glm::length(delta);
    if (human && overshooting_ && len <= kOnTarget) overshooting_ = false;  // past it: come back
    if (human && !overshooting_ && len <= kOnTarget) {
        // Sitting on the goal without effect (the error put the mark on cover or beside the enemy):
        // a person notices after a moment and nudges the aim.
        onGoal_ += Time::unscaledDelta();
        if (onGoal_ > kNoticeMiss) {
            onGoal_ = 0;
            aimError_ = vec2(Normal(0, kAimErrorSd * 0.5f), Normal(0, kAimErrorSd * 0.5f));
        }
    } else if (human) {
        onGoal_ = 0;
    }
    if (len > kOnTarget * 0.5f) {
        // A person slows down as the mark nears the goal; the ideal bot drags at full speed.
        const float step =
            human ? std::min(fingerSpeed_ * Time::unscaledDelta(), 0.25f * len + 2.0f) : kFingerStep;
        if (len > step) delta *= step / len;
        vec2 next = finger_ + delta;
        if (next.x < 0 || next.y < 0 || next.x > w || next.y > h) {
            // Out of room on the glass: lift and put the finger down again, like on a trackpad (a
            // person takes a moment to do so).
            ReleaseFinger();
            if (human) waitLeft_ = Uniform(0.08f, 0.2f);
            return;
        }
        finger_ = next;
        s->Next().PointerMove(finger_.x, finger_.y);
    }
}
