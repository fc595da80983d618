#include "app/WebProbe.h"

#include <nlohmann/json.hpp>

#include "app/MenuReadyProbe.h"
#include "app/ScreenOpen.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebPage.h"
#include "engine/render/QualityGovernor.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "player/PlayerController.h"
#include "ui/FailedMenu.h"
#include "ui/FinishMenu.h"
#include "ui/GameplayMenu.h"
#include "ui/MainMenu.h"
#include "ui/UIController.h"
#include "weapons/RigLayout.h"

namespace app {

using namespace engine;

void WebProbe::Layout() {
    // A shot leaves a bullet in the player's list; the list only shrinks when a level ends.
    const PlayerController* p = rig::LevelPlayer();
    const size_t n = p ? p->bulletsDelete.size() : 0;
    if (n > lastBullets_) shots_ += long(n - lastBullets_);
    lastBullets_ = n;
    if (!menuReadyMarked_ && MenuReadyProbe::MenuTakesPresses()) {
        menuReadyMarked_ = true;
        WebPage::Mark("menuReady");
    }
}

std::string WebProbe::State() const {
    nlohmann::json s;
    s["frame"] = Time::frameCount();
    s["timeScale"] = Time::scale();
    s["focused"] = Application::isFocused();
    s["shots"] = shots_;
    const PlayerController* p = rig::LevelPlayer();
    s["battle"] = p && p->inBattle;
    // The navmesh under the player: baked data, read by the browser's navigation module.
    if (auto* nav = NavigationSystem::current(); nav && p)
        if (const NavMesh* m = nav->MeshFor(nullptr, p->transform().position()))
            s["navmesh"] = {
                {"baked", m->baked()}, {"tiles", m->tileCount()}, {"polygons", m->polygonCount()}};
    // The menu starts a level only once it has loaded behind it.
    s["levelReady"] =
        GameController::instance && GameCore::instance && !GameCore::instance->IsLoadInProgress();
    std::string screen = "none";
    nlohmann::json buttons = nlohmann::json::array();
    if (UIController* ui = UIController::instance.get()) {
        if (ui->aim && IsOpen(&ui->aim->object())) {
            const vec3 a = ui->aim->transform().position();
            s["aim"] = {a.x, a.y};
        }
        const std::pair<const char*, Object*> screens[] = {
            {"failed", ui->failedMenu ? &ui->failedMenu->object() : nullptr},
            {"finish", ui->finishMenu ? &ui->finishMenu->object() : nullptr},
            {"main", ui->mainMenu ? &ui->mainMenu->object() : nullptr},
            {"gameplay", ui->gameplayMenu ? &ui->gameplayMenu->object() : nullptr},
        };
        for (auto& [name, o] : screens) {
            if (!IsOpen(o)) continue;
            screen = name;
            for (Button* b : o->GetComponentsInChildren<Button>()) {
                if (!b->interactable) continue;
                const vec3 c = b->transform().position();
                buttons.push_back({{"action", b->action}, {"x", c.x}, {"y", c.y}});
            }
            break;
        }
    }
    s["screen"] = screen;
    s["screenSize"] = {Screen::width(), Screen::height()};
    if (const RenderSystem* r = World::current().GetSystem<RenderSystem>()) {
        const QualityGovernor* g = World::current().GetSystem<QualityGovernor>();
        s["quality"] = {{"step", g ? g->governor().step() : 0},    {"lowest", g && g->governor().lowest()},
                        {"renderScale", r->quality().renderScale}, {"shadows", r->quality().shadows},
                        {"msaaSamples", r->quality().msaaSamples}, {"glow", r->quality().glow}};
    }
    s["buttons"] = std::move(buttons);
    // What the save notice shows, if it is up (the words the player reads, folded or not).
    for (Object* o : World::current().objects()) {
        if (!o->IsAlive() || o->name() != "Save Notice") continue;
        std::string shown;
        for (Text* t : o->GetComponentsInChildren<Text>())
            if (t->object().activeInHierarchy()) shown += (shown.empty() ? "" : "\n") + t->text;
        s["saveNotice"] = shown;
    }
    return s.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The page's tests call this (Module._slowfire_probe); the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* slowfire_probe() {
    static std::string text;
    app::WebProbe* probe =
        engine::World::exists() ? engine::World::current().GetSystem<app::WebProbe>() : nullptr;
    text = probe ? probe->State() : "{}";
    return text.c_str();
}

// The page's tests set the frame time the quality governor sees from now on (0: the real one
// again) and feed it that many frames of it at once, as a device that fast or that slow would.
extern "C" EMSCRIPTEN_KEEPALIVE void slowfire_probe_frame_ms(double ms, int frames) {
    if (!engine::World::exists()) return;
    if (auto* g = engine::World::current().GetSystem<engine::QualityGovernor>()) g->InjectFrameMs(ms, frames);
}

// The page's tests hold the game still (time scale 0) to take two pictures of one frame.
extern "C" EMSCRIPTEN_KEEPALIVE void slowfire_probe_hold(int hold) {
    static float held = -1;
    if (hold && held < 0) {
        held = engine::Time::scale();
        engine::Time::SetScale(0);
    } else if (!hold && held >= 0) {
        engine::Time::SetScale(held);
        held = -1;
    }
}

// The page's tests break the content on purpose, to see the page's error screen take over.
extern "C" EMSCRIPTEN_KEEPALIVE void slowfire_probe_break(const char* what) {
    if (engine::World::exists()) engine::World::current().ReportContentFault(what);
}
#endif
