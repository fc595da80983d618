/*
 * Starts the level being played again under a designer and carries the battle, the run and the
 * progress over to what was rebuilt. RestartLevel loads the scene's file beside the old scene,
 * unloads the old one, then repeats the director's start and has WindRunTrack move the rig to the
 * zone that was current. ProgressKeeper works apart from this, as a Take and PutBack pair around a
 * change of data. The restart, the winding and the keeper reach the game through singletons, so
 * they check these first.
 */
#include "app/DesignerReload.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "enemies/EnemyBasic.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlatformSystem.h"
#include "game/EnemyIterationCounter.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "player/AnimatorLogic.h"
#include "save/SaveManager.h"

namespace app {

using namespace engine;

namespace {

// While a level starts again for a designer, nothing leaves the process and the player's record
// stays as it is: the start's analytics event goes to a scratch client, its count of starts to a
// scratch store.
class Quiet {
  public:
    explicit Quiet(World& world) : world_(world), store_(world.store()) {
        if (auto* ps = world.GetSystem<PlatformSystem>())
            analytics_ = ps->SwapAnalytics(std::make_unique<MemoryAnalytics>());
        world.SetStore(&scratch_);
    }
    // Runs on every return from RestartLevel, a failed load included, so the real store and client
    // are back before play goes on.
    ~Quiet() {
        world_.SetStore(store_);
        if (auto* ps = world_.GetSystem<PlatformSystem>(); ps && analytics_)
            ps->SwapAnalytics(std::move(analytics_));
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

  private:
    World& world_;
    KeyValueStore* store_;
    MemoryStore scratch_;
    // Owns the real client while the scratch one stands in; stays null when the world has no
    // PlatformSystem. `store_` is only borrowed.
    std::unique_ptr<AnalyticsClient> analytics_;
};

// The run track's events that count zones and settle the level: winding on passes them by.
bool SettlesZones(const std::string& action) {
    static const std::set<std::string> kZoneEvents = {"ActivateBattleZone", "DeactivateBattleZone",
                                                      "CalculateEnemiesDefeated",
                                                      "CalculateOnEnemyKilledCount", "LevelCompleteEvent"};
    return kZoneEvents.count(action) > 0;
}

}  // namespace

bool IsPlayerRig(const Object& o) {
    return o.CompareTag("Player") || o.GetComponent<AnimatorLogic>() != nullptr;
}

bool IsDownEnemy(const Object& o) {
    const auto* e = o.GetComponent<EnemyBasic>();
    return e && !e->alive;
}

void CarryBattleState(const Object& old, Object& fresh) {
    const auto* was = old.GetComponent<EnemyBasic>();
    auto* now = fresh.GetComponent<EnemyBasic>();
    if (was && now) now->canBeKilled = was->canBeKilled;
}

void WindRunTrack(int zone) {
    if (!AnimatorLogic::Current || !GameCore::instance) return;
    Object& rig = AnimatorLogic::Current->object();
    Animator* run = rig.GetComponent<Animator>();
    if (!run || !run->controller || run->controller->layers.empty()) return;
    // A moment of play takes the run from its waiting state into the level's track.
    run->Advance(1e-4f);
    // In a transition the state being entered is the one whose clip holds the track, so that one
    // is looked up.
    const AnimatorStateInfo info =
        run->IsInTransition(0) ? run->GetNextAnimatorStateInfo(0) : run->GetCurrentAnimatorStateInfo(0);
    if (!info.name) return;
    const AnimationClip* clip = nullptr;
    for (const AnimatorState& s : run->controller->layers[0].states)
        if (s.name == *info.name) clip = s.clip;
    if (!clip || clip->length <= 0) return;
    // -1 means the zone was not found. `n` advances only on ActivateBattleZone events, so for zone
    // 1 the first such event is passed over and the second gives the time.
    float opens = -1;
    int n = 0;
    for (const ClipEvent& e : clip->events)
        if (e.action == "ActivateBattleZone" && n++ == zone) {
            opens = e.time;
            break;
        }
    if (opens < 0) return;  // past the last zone: the run goes on from where it starts
    // Stopping 0.05 s short leaves the zone's own opening event still ahead. If it opens at 12 s
    // in a 40 s clip, `to` is 11.95 and Play gets 11.95 / 40, about 0.299.
    const float to = std::max(0.0f, opens - 0.05f);
    for (const ClipEvent& e : clip->events) {
        // Stopping at the first later event relies on the clip's events being in order of time.
        if (e.time >= to) break;
        if (SettlesZones(e.action)) continue;
        const ActionInfo* action = nullptr;
        if (Component* c = Types::FindActionTarget(rig, e.action, &action)) action->invoke(c, e.arg);
    }
    run->Play(*info.name, 0, to / clip->length);
    GameCore& core = *GameCore::instance;
    core.currentIteration = zone;
    // Sets before `zone` are switched off: for zone 2 those are sets 0 and 1. The size check
    // covers a level with fewer sets than zones.
    if (EnemyIterationCounter* set = core.currentEnemyIteration.get())
        for (size_t j = 0; j < set->enemyIterations.size() && static_cast<int>(j) < zone; ++j)
            for (auto& e : set->enemyIterations[j].enemyOnIteration)
                if (e) e->object().SetActive(false);
}

bool RestartLevel(World& world, Scene& scene, std::string& line, bool& error) {
    error = false;
    GameController* gc = GameController::instance.get();
    if (!gc || gc->object().scene() != &scene) {
        line = scene.path() + ": not the level being played";
        return false;
    }
    GameCore* core = GameCore::instance.get();
    if (core && core->IsLoadInProgress()) {
        line = scene.path() + ": the level is loading; change the file again once it has loaded";
        return false;
    }
    // The old level's state is read before anything is loaded, and the path is copied because
    // `scene` is gone once it is unloaded.
    const bool started = gc->startGame;
    const int zone = core ? core->currentIteration : 0;
    const std::string path = scene.path();
    const int index = scene.buildIndex();
    const bool active = world.activeScene() == &scene;
    Quiet quiet(world);
    // The old level steps aside while the new one is built (its rig would be found first), and
    // comes back if the new one cannot be built.
    std::vector<Object*> asleep;
    // Only roots that were active are noted, so a failed load does not wake those the level itself
    // had switched off.
    for (Object* r : scene.roots())
        if (r->activeSelf()) {
            r->SetActive(false);
            asleep.push_back(r);
        }
    Scene* fresh = nullptr;
    if (std::string err = world.LoadSceneNow(path, index, &fresh); !err.empty()) {
        for (Object* r : asleep)
            r->SetActive(true);
        line = err + "  (the level goes on as it was)";
        error = true;
        return true;
    }
    world.UnloadSceneNow(scene);
    if (active && fresh) world.SetActiveScene(fresh);
    // `gc` belonged to the scene just unloaded, so the controller is read from its singleton
    // again. The order matters: the level is prepared, then activated, and only then is there a
    // running rig to wind on.
    if (core && GameController::instance) {
        // As the director's load and start button do; every level starts at normal speed.
        GameController::instance->SetPreparationsToStartLevel(core->CurrentLevel().enemyPoolID);
        if (started) {
            Time::SetScale(1);
            core->ActivateGameLevel();
            WindRunTrack(zone);
        }
    }
    // Zones count from 0 inside and from 1 for the reader: zone 1 reads "at zone 2". A level not
    // yet started gets no ending.
    line = path + ": the level started again" +
           (started && core ? " at zone " + std::to_string(zone + 1)
            : core          ? ""
                            : " from its beginning");
    return true;
}

void ProgressKeeper::Take() {
    // Dropping the old copy first means that a Take which finds no game leaves nothing stale for
    // PutBack.
    kept_.reset();
    if (!SaveManager::instance || !GameCore::instance || !GameCore::instance->playerData) return;
    SaveManager& sm = *SaveManager::instance;
    const SaveData record = sm.saveData;
    // The manager's copy rules work on its own `saveData`, so that is lent out: blanked, filled
    // from the live game with `true`, copied to `kept_`, then given its former contents back.
    sm.saveData = SaveData{};
    sm.CheckPlayerData(sm.saveData, true);
    sm.CheckWeapons(sm.saveData, true);
    kept_ = sm.saveData;
    sm.saveData = record;
}

void ProgressKeeper::PutBack() {
    // Returning here leaves `kept_` filled, so a later call can still apply it.
    if (!kept_ || !SaveManager::instance || !GameCore::instance || !GameCore::instance->playerData) return;
    SaveManager& sm = *SaveManager::instance;
    const SaveData record = sm.saveData;
    sm.saveData = *kept_;
    // `false` runs the copy the other way, from the record into the live game. The manager's real
    // record is put back afterwards, and clearing `kept_` makes a second call do nothing.
    sm.CheckPlayerData(sm.saveData, false);
    sm.CheckWeapons(sm.saveData, false);
    sm.saveData = record;
    kept_.reset();
}

}  // namespace app
