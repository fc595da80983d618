#include "game/RangeTour.h"

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonGroup.h"
#include "engine/ui/KeyButton.h"
#include "game/GameCore.h"
#include "ui/MainMenu.h"
#include "ui/SceneSwitch.h"
#include "ui/UIController.h"
#include "weapons/LoadoutSwitch.h"

using namespace engine;

namespace {

engine::ScriptedInput* Script() {
    auto* input = World::current().GetSystem<InputSystem>();
    return input ? input->scripted() : nullptr;
}

}  // namespace

void RangeTour::Plan() {
    using K = Step::Kind;
    auto tap = [&](Key k, int after = 24) {
        steps_.push_back({K::Tap, k});
        steps_.push_back({K::Wait, Key::None, after});
    };
    auto fire = [&](int frames) {
        steps_.push_back({K::Hold, Key::None});
        steps_.push_back({K::Wait, Key::None, frames});
        steps_.push_back({K::Release, Key::None});
        steps_.push_back({K::Wait, Key::None, 20});
    };
    auto hold = [&](Key k, int frames) {
        steps_.push_back({K::Hold, k});
        steps_.push_back({K::Wait, Key::None, frames});
        steps_.push_back({K::Release, k});
        steps_.push_back({K::Wait, Key::None, 10});
    };
    steps_.push_back({K::Wait, Key::None, 40});
    // Bolt-action: two hip shots a second apart, one through the scope, a reload, a grenade.
    tap(Key::Alpha6);
    fire(75);
    tap(Key::LeftAlt, 40);
    fire(10);
    tap(Key::LeftAlt);
    tap(Key::R, 90);
    tap(Key::G, 140);
    hold(Key::W, 40);
    // A look round to the right and back to the targets.
    steps_.push_back({K::Drag, Key::None, 120});
    steps_.push_back({K::Wait, Key::None, 20});
    steps_.push_back({K::Drag, Key::None, -120});
    steps_.push_back({K::Wait, Key::None, 20});
    // Grenade launcher: one grenade through the sight, reloaded by itself.
    tap(Key::Alpha7, 30);
    tap(Key::LeftAlt, 40);
    fire(4);
    steps_.push_back({K::Wait, Key::None, 90});
    tap(Key::LeftAlt, 20);
    // Rocket launcher, aimed, in slow motion and back.
    tap(Key::Alpha8, 30);
    tap(Key::LeftAlt, 40);
    tap(Key::Alpha2, 10);
    fire(4);
    steps_.push_back({K::Wait, Key::None, 100});
    tap(Key::Alpha1, 10);
    tap(Key::LeftAlt, 120);
    // The bow: drawn while the finger is held, loosed when it lifts.
    tap(Key::Alpha9, 30);
    fire(50);
    steps_.push_back({K::Wait, Key::None, 60});
    // The time keys belong to the rigs: slowed with one in hand, and left slowed.
    tap(Key::Alpha6, 20);
    tap(Key::Alpha3, 10);  // leaving puts the time scale back to 1 whatever it was
    tap(Key::Escape, 10);
}

bool RangeTour::KeyAt(Key k, vec2& at) const {
    for (Object* o : World::current().objects()) {
        if (!o->IsAlive() || !o->activeInHierarchy()) continue;
        auto* kb = o->GetComponent<KeyButton>();
        if (!kb || kb->key != k) continue;
        const vec3 p = o->transform().position();
        at = vec2(p.x, p.y);
        return true;
    }
    return false;
}

// A key in a closed group: tap the group's button (after closing the group that hides it, if
// one does), as a player would, and look again once it has opened.
void RangeTour::OpenGroupOf(Key k) {
    ButtonGroup* want = nullptr;
    for (Object* o : World::current().objects()) {
        auto* g = o->IsAlive() ? o->GetComponent<ButtonGroup>() : nullptr;
        Transform* up = g ? g->transform().parent() : nullptr;
        if (!g || !g->members || !up || !up->object().activeInHierarchy()) continue;
        for (KeyButton* kb : g->members->GetComponentsInChildren<KeyButton>(true))
            if (kb->key == k) want = g;
    }
    if (!want) return;
    ButtonGroup* tap = want->object().activeInHierarchy() && !want->isOpen() ? want : nullptr;
    if (!tap)
        for (Object* o : World::current().objects())
            if (auto* g = o->IsAlive() && o->activeInHierarchy() ? o->GetComponent<ButtonGroup>() : nullptr;
                g && g->isOpen() && g != want)
                tap = g;
    if (!tap) return;
    const vec3 p = tap->transform().position();
    Down(vec2(p.x, p.y));
    Up();
    wait_ = 6;
}

void RangeTour::Down(vec2 at) {
    if (ScriptedInput* s = Script()) s->Next().PointerDown(at.x, at.y);
    finger_ = at;
    fingerDown_ = true;
}

void RangeTour::Up() {
    if (ScriptedInput* s = Script()) s->Next().PointerUp();
    fingerDown_ = false;
}

bool RangeTour::Run(const Step& s) {
    // The view's middle, a little above the keys: the finger's place when it fires.
    const vec2 view(Screen::width() * 0.5f, Screen::height() * 0.55f);
    vec2 at = view;
    if (s.key != Key::None && !KeyAt(s.key, at)) {
        OpenGroupOf(s.key);
        return false;
    }
    switch (s.kind) {
        case Step::Kind::Tap:
            Down(at);
            Up();
            break;
        case Step::Kind::Hold:
            Down(at);
            break;
        case Step::Kind::Release:
            Up();
            break;
        case Step::Kind::Drag:
            // The pointer's motion turns the walker (a mouse over the view, as on the desktop).
            if (auto* input = World::current().GetSystem<InputSystem>()) {
                const vec2 from = input->rawState().pointer;
                input->scripted()->Next().PointerMove(from.x + s.frames, from.y);
            }
            break;
        case Step::Kind::Wait:
            wait_ = s.frames;
            break;
    }
    return true;
}

void RangeTour::Layout() {
    if (finished_) return;
    if (!inRange_) {
        if (FindObjectOfType<LoadoutSwitch>()) {
            inRange_ = true;
            Plan();
            return;
        }
        // At the main menu, once the level behind it is ready: press "RANGE".
        UIController* ui = UIController::instance.get();
        GameCore* core = GameCore::instance.get();
        if (!ui || !ui->mainMenu || !core || core->IsLoadInProgress()) return;
        if (wait_ > 0) {
            --wait_;
            return;
        }
        if (!ui->mainMenu->object().activeInHierarchy()) return;
        for (SceneSwitch* sw : ui->mainMenu->object().GetComponentsInChildren<SceneSwitch>()) {
            const vec3 p = sw->transform().position();
            Down(vec2(p.x, p.y));
            Up();
        }
        wait_ = 30;  // pressed again later if the dark mask still covered it
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (next_ >= steps_.size()) {
        // Back at the main menu: done.
        if (UIController::instance && !FindObjectOfType<LoadoutSwitch>()) finished_ = true;
        return;
    }
    if (Run(steps_[next_])) ++next_;
}
