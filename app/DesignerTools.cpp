#include "app/DesignerTools.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/inspector/Inspector.h"
#include "engine/platform/MainLoop.h"
#include "engine/render/RenderSystem.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "game/PlayerData.h"
#include "game/WeaponData.h"
#include "player/AnimatorLogic.h"

namespace app {

using namespace engine;

namespace {

// The game's state at a glance, for the inspector's state panel.
std::vector<Inspector::StateLine> GameState(World& world) {
    std::vector<Inspector::StateLine> out;
    auto number = [](int n) { return std::to_string(n); };
    if (AnimatorLogic::Current) {
        const AnimatorLogic& a = *AnimatorLogic::Current;
        out.push_back({"battle mode", a.activateBattle ? "on (slow motion)" : "off"});
        const int zone = GameCore::instance ? GameCore::instance->currentIteration : 0;
        out.push_back({"zone", "zone " + number(zone + 1) + (a.activateBattle ? ", open" : ", next")});
        out.push_back(
            {"quota / kills", number(a.requiredEnemiesCount) + " / " + number(a.enemiesKilledOnIteration)});
    } else {
        out.push_back({"battle mode", "no level running"});
    }
    if (GameCore::instance && GameCore::instance->playerData) {
        const PlayerData& p = *GameCore::instance->playerData;
        std::string level =
            "world " + number(p.currentWorldFromPool + 1) + ", level " + number(p.currentLevelInWorld + 1);
        const auto& worlds = GameCore::instance->worlds;
        if (p.currentWorldFromPool >= 0 && p.currentWorldFromPool < int(worlds.size())) {
            const auto& levels = worlds[size_t(p.currentWorldFromPool)].levels;
            if (p.currentLevelInWorld >= 0 && p.currentLevelInWorld < int(levels.size())) {
                const int scene = levels[size_t(p.currentLevelInWorld)].sceneID;
                if (scene >= 0 && scene < int(world.buildList().size()))
                    level += "  (" + world.buildList()[size_t(scene)] + ")";
            }
        }
        out.push_back({"level", level});
        out.push_back({"weapon", p.currentWeapon ? p.currentWeapon->weaponName : "none"});
        out.push_back({"money", number(p.currentMoney)});
    } else if (GameController::instance) {
        out.push_back({"level", "a level scene on its own"});
    }
    return out;
}

class Tools final : public DesignerTools {
  public:
    Tools(World& world, RenderSystem& render, const Options& o) : inspector(world, render) {
        inspector.SetStateSource([&world] { return GameState(world); });
        if (!o.inspectName.empty()) inspector.SelectWhenPresent(o.inspectName);
        inspector.SetOpen(o.inspector);
    }
    Inspector inspector;
};

}  // namespace

std::unique_ptr<DesignerTools> StartDesignerTools(World& world, RenderSystem& render, const Options& options,
                                                  LoopOptions& loop) {
    if (!render.window()) return nullptr;
    auto tools = std::make_unique<Tools>(world, render, options);
    loop.control = &tools->inspector;
    return tools;
}

}  // namespace app
