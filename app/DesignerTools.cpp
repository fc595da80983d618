/*
 * Joins the inspector, the content watcher and the reloader into one object that the window's loop
 * drives. The inspector runs a task that polls the watcher; the watcher hands changed files to
 * ContentReload, whose hooks call back into the restart and progress code, and the resulting lines
 * are shown as inspector notices. The watcher is also given command lines that run this same
 * program as baker and validator. Without `watchContent` only the inspector is set up.
 */
#include "app/DesignerTools.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DesignerReload.h"
#include "engine/content/Assets.h"
#include "engine/core/World.h"
#include "engine/inspector/ContentReload.h"
#include "engine/inspector/ContentWatcher.h"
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
    // Built anew on each call from the live singletons, each tested first, because the panel may
    // ask when no level or no director exists.
    std::vector<Inspector::StateLine> out;
    auto number = [](int n) { return std::to_string(n); };
    if (AnimatorLogic::Current) {
        const AnimatorLogic& a = *AnimatorLogic::Current;
        out.push_back({"battle mode", a.activateBattle ? "on (slow motion)" : "off"});
        const int zone = GameCore::instance ? GameCore::instance->currentIteration : 0;
        // The stored zone counts from 0, so 0 shows as "zone 1", followed by "open" during battle
        // and "next" between battles.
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
        // World, level and scene indices are each checked before use, as any of them may be out of
        // range; the line then simply lacks the scene name. An entry ending in Bridge.json would
        // add "(Bridge)".
        if (p.currentWorldFromPool >= 0 && p.currentWorldFromPool < int(worlds.size())) {
            const auto& levels = worlds[size_t(p.currentWorldFromPool)].levels;
            if (p.currentLevelInWorld >= 0 && p.currentLevelInWorld < int(levels.size())) {
                const int scene = levels[size_t(p.currentLevelInWorld)].sceneID;
                if (scene >= 0 && scene < int(world.buildList().size()))
                    level +=
                        "  (" + std::filesystem::path(world.buildList()[size_t(scene)]).stem().string() + ")";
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

// This program, to run as the validator and the navmesh baker of changed content.
std::string SelfPath() {
    char buf[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure returns -1 and falls back to the bare program name.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("slowfire");
}

ContentWatcher::Setup WatchSetup() {
    namespace fs = std::filesystem;
    ContentWatcher::Setup s;
    s.generated = Assets::root();
    // Made absolute so the commands below do not depend on the folder they are started in. From
    // /work/content/generated, `design` becomes /work/content/design and `repo` /work.
    const fs::path generated = fs::absolute(s.generated);
    // The checkout the content folder sits in: content/design beside it, tools/ above it.
    const fs::path design = generated.parent_path() / "design";
    const fs::path repo = generated.parent_path().parent_path();
    // Both the design folder and the generator must be there; otherwise the regenerate command
    // stays unset, while baking and validating are still set up.
    if (fs::is_directory(design) && fs::exists(repo / "tools" / "generate.py")) {
        s.design = design.string();
        s.workDir = repo.string();
        s.regenerate = {"python3",  (repo / "tools" / "generate.py").string(),
                        "--out",    generated.string(),
                        "--design", design.string()};
    }
    const std::string self = SelfPath();
    s.bake = {self, "--bake-navmesh", "--content", generated.string()};
    s.validate = {self, "--validate", "--content", generated.string()};
    return s;
}

// A steady clock has an arbitrary starting point but never jumps back when the system time is
// changed, so only differences between calls mean anything.
double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

class Tools final : public DesignerTools {
  public:
    // The state source keeps a reference to `world`, so the world must outlive this object. The
    // name to inspect is handed over as a wish to be met later, since no scene is loaded yet.
    Tools(World& world, RenderSystem& render, const Options& o) : inspector(world, render) {
        inspector.SetStateSource([&world] { return GameState(world); });
        if (!o.inspectName.empty()) inspector.SelectWhenPresent(o.inspectName);
        inspector.SetOpen(o.inspector);
        if (o.watchContent) Watch(world);
    }
    LoopControl* control() override { return &inspector; }

  private:
    // The hooks and callbacks capture `this`, which works because the object is created on the
    // heap and stays at one address. The hooks are set before the watcher exists, so no change can
    // be applied without them.
    void Watch(World& world) {
        reload = std::make_unique<ContentReload>(world);
        ContentReload::Hooks hooks;
        // Take and PutBack must stay paired around the data change, or new authored values would
        // replace the live progress.
        hooks.beforeData = [this] { progress.Take(); };
        hooks.afterData = [this] { progress.PutBack(); };
        hooks.restartFor = [](const Object& o) { return IsPlayerRig(o); };
        // An enemy built again keeps its part in the battle: the dead stay down, an armed wave
        // stays armed.
        hooks.keepAsIs = IsDownEnemy;
        hooks.carryOver = CarryBattleState;
        hooks.restartScene = [this, &world](Scene& scene, ContentReload::Line& line) {
            // The designer goes on looking at the same object of the level started again.
            const Object* shown = inspector.selection();
            // The name is copied before the restart because the selected object goes away with the
            // old scene. It stays empty when nothing in this scene is selected, and the selection
            // is then left alone.
            const std::string name = shown && shown->scene() == &scene ? shown->name() : std::string();
            const bool restarted = RestartLevel(world, scene, line.text, line.error);
            if (!name.empty()) inspector.SelectWhenPresent(name);
            return restarted;
        };
        reload->SetHooks(std::move(hooks));
        watcher = std::make_unique<ContentWatcher>(
            WatchSetup(),
            [this](const std::vector<std::string>& changed) {
                for (const ContentReload::Line& l : reload->Apply(changed))
                    inspector.Notify(l.text, l.error);
            },
            [this](const std::string& line, bool error) { inspector.Notify(line, error); });
        // Polling happens as an inspector task, so changes are picked up only while the inspector
        // is being run by the loop.
        inspector.AddTask([this] { watcher->Poll(Seconds()); });
        inspector.Notify("watching content/design and content/generated", false);
    }

  public:
    // Members are destroyed in reverse order: the watcher goes before the reloader and the
    // inspector that its callbacks use. Keep this order when adding members.
    Inspector inspector;
    std::unique_ptr<ContentReload> reload;
    std::unique_ptr<ContentWatcher> watcher;
    ProgressKeeper progress;
};

}  // namespace

std::unique_ptr<DesignerTools> StartDesignerTools(World& world, RenderSystem& render,
                                                  const Options& options) {
    // The caller must allow for null, as Run does before it asks for control().
    if (!render.window()) return nullptr;
    return std::make_unique<Tools>(world, render, options);
}

}  // namespace app
