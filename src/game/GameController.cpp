/*
 * Prepares a level scene and starts the run in it. OnCreate puts the rig to sleep and hides the
 * battle-zone sets; SetPreparationsToStartLevel then shows one set, places the rig and rebuilds
 * the navmesh; StartGame wakes the rig and destroys what the chosen set does not need. When a
 * GameCore exists it makes these calls in that order and shares the chosen set through its
 * currentEnemyIteration, which decides whose enemies ActivateCurrentEnemyIteration arms. Without
 * one, OnStart starts the level itself.
 */
#include "game/GameController.h"

#include "analytics/GameplayAnalytics.h"
#include "enemies/EnemyBasic.h"
#include "engine/animation/Animator.h"
#include "engine/content/Types.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/EnemyIterationCounter.h"
#include "game/GameCore.h"
#include "player/AnimatorLogic.h"
#include "player/PlayerController.h"
#include "ui/UIController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(GameController);

Ref<GameController> GameController::instance;

void GameController::Describe(Fields<GameController>& f) {
    f.Field("enemies", &GameController::enemies);
    f.Field("positions", &GameController::positions);
    f.Field("enemyID", &GameController::enemyID);
    f.Field("level", &GameController::level);
    f.Field("startGame", &GameController::startGame);
    f.Field("bloodVFX", &GameController::bloodVFX);
    f.Field("aimDot", &GameController::aimDot);
}

void GameController::OnCreate() {
    instance = this;
    Object* rig = FindWithTag("Player");
    // StartGame uses player without testing it, so callers need a scene with an object tagged
    // "Player" that has a PlayerController.
    player = rig ? rig->GetComponent<PlayerController>() : nullptr;
    if (rig) {
        // All three are switched off together and come back in StartGame; otherwise the run would
        // begin while the menu is still showing.
        if (auto* anim = rig->GetComponent<Animator>()) anim->SetEnabled(false);
        if (auto* pc = rig->GetComponent<PlayerController>()) pc->SetEnabled(false);
        if (auto* logic = rig->GetComponent<AnimatorLogic>()) logic->SetEnabled(false);
    }
    for (auto& set : enemies)
        if (set) set->object().SetActive(false);
}

namespace {
// The sets are hidden while the scene loads, so the navmesh built then lacks the shown set's
// cover and obstacles: build it again once the variant is chosen (behind the mask).
void RebuildNavMesh(GameController& gc) {
    auto* nav = World::current().GetSystem<NavigationSystem>();
    if (nav && gc.object().scene()) nav->Build(*gc.object().scene());
}
}  // namespace

void GameController::OnStart() {
    // A level scene opened by itself starts at once with its own authored values.
    if (!GameCore::instance && player) {
        StartGame(level, player->weapon, enemyID);
        RebuildNavMesh(*this);
    }
}

void GameController::SetPreparationsToStartLevel(int id) {
    const bool valid = id >= 0 && id < static_cast<int>(enemies.size());
    if (valid && enemies[static_cast<size_t>(id)]) enemies[static_cast<size_t>(id)]->object().SetActive(true);
    // An invalid id clears the shared set, so that one from an earlier level does not stay
    // selected.
    if (GameCore::instance)
        GameCore::instance->currentEnemyIteration = valid ? enemies[static_cast<size_t>(id)] : nullptr;
    // positions is a parallel list to enemies: the same id picks the set and the rig's starting
    // place. An id without a position leaves the rig where it is.
    if (player && id >= 0 && id < static_cast<int>(positions.size()) && positions[static_cast<size_t>(id)]) {
        Transform& at = *positions[static_cast<size_t>(id)];
        player->transform().SetPositionAndRotation(at.position(), at.rotation());
    }
    // Must come after the set is shown, so that its cover and obstacles are part of the mesh.
    RebuildNavMesh(*this);
}

void GameController::StartGame(int levelAnim, WeaponData* gun, int id) {
    enemyID = id;
    Object& rig = player->object();
    player->SetEnabled(true);
    Animator* run = rig.GetComponent<Animator>();
    // Set before the animator is enabled, so the track number is already in place when the rig
    // begins to animate.
    if (run) run->SetInt("level", levelAnim);
    if (auto* logic = rig.GetComponent<AnimatorLogic>()) logic->SetEnabled(true);
    if (run) run->SetEnabled(true);
    player->weapon = gun;
    if (UIController::instance)
        UIController::instance->SetAim(
            true, vec3(static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2), 0));
    player->SetCenter();
    Log::Info("Destroy");
    // With an id that is out of range or names an empty slot, no set is destroyed and none is
    // shown.
    if (id >= 0 && id < static_cast<int>(enemies.size()) && enemies[static_cast<size_t>(id)]) {
        EnemyIterationCounter& chosen = *enemies[static_cast<size_t>(id)];
        chosen.object().SetActive(true);
        for (size_t i = 0; i < enemies.size(); ++i)
            if (static_cast<int>(i) != id && enemies[i]) Destroy(enemies[i]->object());
        for (auto& o : chosen.uselessOptimizeObjects)
            if (o) Destroy(*o);
    }
    startGame = true;
    if (auto analytics = CustomAnalytics::GameplayAnalytics::Instance())
        analytics->SendLevelStartEvent(levelAnim + 1, levelAnim / 10 + 1, std::to_string(levelAnim));
}

void GameController::ActivateCurrentEnemyIteration(int current) {
    for (auto& set : enemies) {
        if (!set || !GameCore::instance || GameCore::instance->currentEnemyIteration != set) continue;
        auto& waves = set->enemyIterations;
        // Exactly one wave can be killed at a time: with current = 1, waves 0 and 2 are switched
        // off again. A current outside the waves disarms them all.
        for (size_t j = 0; j < waves.size(); ++j)
            for (auto& e : waves[j].enemyOnIteration)
                if (e) e->canBeKilled = static_cast<int>(j) == current;
    }
}
