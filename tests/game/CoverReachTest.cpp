// Every enemy of the shipped level scenes that has a cover point reaches it, stands on the ground
// there and kneels or raises its hands as authored; enemies without one raise their hands.
#include <gtest/gtest.h>

#include <string>

#include "ShippedGame.h"
#include "enemies/EnemyBasic.h"
#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/EnemyIterationCounter.h"
#include "game/GameController.h"

namespace {

using engine::Animator;

class CoverReach : public gametest::ShippedGameWorld {
  protected:
    static bool Entering(Animator& a, const char* state) {
        return a.IsInState(0, state) || a.GetNextAnimatorStateInfo(0).IsName(state);
    }
};

TEST_F(CoverReach, EveryEnemyOfEverySetTakesItsCoverAndPoseOnTheGround) {
    ASSERT_EQ(engine::LoadBuildList(world), "");
    const std::vector<std::string> build = world.buildList();
    ASSERT_GT(build.size(), 2u);
    int checked = 0;
    for (size_t scene = 2; scene < build.size(); ++scene) {
        for (int set = 0;; ++set) {
            SCOPED_TRACE(build[scene] + ", set " + std::to_string(set));
            engine::Scene* s = nullptr;
            ASSERT_EQ(world.LoadSceneNow(build[scene], static_cast<int>(scene), &s), "");
            if (!GameController::instance) {  // the firing range: no level, no enemies
                world.UnloadSceneNow(*s);
                Frames(1);
                break;
            }
            GameController& gc = *GameController::instance;
            const int sets = static_cast<int>(gc.enemies.size());
            // Started by itself with this set and a run number no track answers: the rig stays put.
            gc.enemyID = set;
            gc.level = 99;
            Frames(2);
            ASSERT_TRUE(gc.enemies[static_cast<size_t>(set)]);
            std::vector<EnemyBasic*> all;
            for (auto& wave : gc.enemies[static_cast<size_t>(set)]->enemyIterations)
                for (auto& e : wave.enemyOnIteration) {
                    ASSERT_TRUE(e);
                    all.push_back(e.get());
                    e->SetBehaviour(true);
                }
            GameSeconds(12);
            for (EnemyBasic* e : all) {
                SCOPED_TRACE(e->object().name());
                Animator& anim = *e->bodyObject()->GetComponent<Animator>();
                if (e->cover) {
                    EXPECT_TRUE(e->reachCover)
                        << "stopped " << glm::distance(e->transform().position(), e->cover->position())
                        << " m from its cover";
                }
                EXPECT_TRUE(Entering(anim, e->cover && e->kneel ? "Kneel" : "Hands"));
                EXPECT_NEAR(e->transform().position().y, 0, 0.02f) << "not on the ground";
                ++checked;
            }
            world.UnloadSceneNow(*s);
            Frames(1);
            if (set + 1 >= sets) break;
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
