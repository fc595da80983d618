#pragma once
// The shipped main scene over a small arena level (tests/fixtures/game/combat/arena.json): the
// shipped player rig, six enemies of the shipped template in a row 14 m ahead (the first wave), one
// more far behind (the second wave) and three barrels. The level is started as the start button
// does; the run track is stopped, so battle zones open only when a test calls the event.
#include <gtest/gtest.h>

#include <string>

#include "GameTypes.h"
#include "ShippedGame.h"
#include "enemies/EnemyBasic.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "game/WeaponData.h"
#include "player/AnimatorLogic.h"
#include "player/PlayerController.h"

namespace combat {

class CombatWorld : public gametest::ShippedGameWorld {
  protected:
    /// Loads the main scene over the arena, waits for the level and starts it with `weapon`
    /// (a shipped weapon data file) in hand.
    void StartArena(const std::string& weapon = "data/weapons/pistol.json") {
        ASSERT_EQ(engine::LoadBuildList(world), "");
        std::vector<std::string> list = world.buildList();
        list.resize(2);
        list.push_back(std::string(SLOWFIRE_FIXTURES_DIR) + "/game/combat/arena.json");
        world.SetBuildList(list);
        ASSERT_EQ(world.LoadSceneNow(list[1], 1), "");
        for (int i = 0; i < 600 && !(GameCore::instance && GameController::instance &&
                                     !GameCore::instance->IsLoadInProgress());
             ++i)
            world.Step(kFrame);
        ASSERT_TRUE(GameController::instance) << "the arena never loaded";
        gun = engine::Assets::Load<WeaponData>(weapon);
        ASSERT_NE(gun, nullptr);
        GameCore::instance->playerData->currentWeapon = gun;
        GameCore::instance->ActivateGameLevel();
        // No run: the rig stays at its start and its head still, so screen points stay put.
        engine::Object& rig = player().object();
        rig.GetComponent<engine::Animator>()->SetEnabled(false);
        if (AnimatorLogic::Current->movementAnimator)
            AnimatorLogic::Current->movementAnimator->SetEnabled(false);
        // Nor does the view zoom in battle (tests that look at the zoom set it again).
        player().aimFOV = player().defaultFOV;
        Frames(2);
        cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
    }

    int CountNamed(const std::string& name) const {
        int n = 0;
        for (engine::Object* o : world.objects())
            n += o->IsAlive() && o->name() == name;
        return n;
    }
    EnemyBasic& Enemy(const std::string& name) {
        engine::Object* o = Named(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<EnemyBasic>();
    }

    // ---- the finger, through the same input path as a person's

    engine::ScriptedInput& Script() { return *world.GetSystem<engine::InputSystem>()->scripted(); }
    void Down(engine::vec2 at) {
        finger = at;
        Script().Next().PointerDown(at.x, at.y);
        Frames(1);
    }
    void Move(engine::vec2 to) {
        finger = to;
        Script().Next().PointerMove(to.x, to.y);
        Frames(1);
    }
    void Up() {
        Script().Next().PointerUp();
        Frames(1);
    }
    /// The level's first touch, which never moves the aim.
    void FirstTap() {
        Down({540, 600});
        Up();
    }
    engine::vec2 Aim() {
        const engine::vec3 a = player().aimPosition();
        return {a.x, a.y};
    }
    /// With the finger down, drags by what the aim still lacks to reach the screen point.
    void DragAimTo(engine::vec2 target) { Move(finger + (target - Aim())); }
    /// Where an enemy's chest is on the screen.
    engine::vec2 ScreenOf(EnemyBasic& e) {
        const engine::vec3 p = cam->WorldToScreenPoint(e.transform().position() + engine::vec3(0, 1.2f, 0));
        return {p.x, p.y};
    }

    /// A file of tests/fixtures/game/combat.
    static std::string Fixture(const std::string& name) {
        return std::string(SLOWFIRE_FIXTURES_DIR) + "/game/combat/" + name;
    }

    /// A bullet from `bullet` 1.5 m in front of the enemy's chest, sent at it as a shot sends one.
    engine::Object* BulletAt(EnemyBasic& e, const engine::Template* bullet) {
        const engine::vec3 chest = e.transform().position() + engine::vec3(0, 1.2f, 0);
        const engine::vec3 from =
            chest + 1.5f * glm::normalize(player().transform().position() - e.transform().position());
        engine::Object* b =
            engine::Instantiate(bullet, from, engine::LookRotation(chest - from, engine::kWorldUp));
        if (auto* rb = b ? b->GetComponent<engine::Rigidbody>() : nullptr) {
            rb->useGravity = false;
            rb->AddForce(40.0f * b->transform().forward(), engine::ForceMode::Impulse);
        }
        return b;
    }

    WeaponData* gun = nullptr;
    engine::Camera* cam = nullptr;
    engine::vec2 finger{0};
};

}  // namespace combat
