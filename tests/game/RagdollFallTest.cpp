// A shot enemy falls as a body: the kill's push knocks it back off its feet, and it comes to rest
// lying on the ground near where it stood, never standing on its head or thrown across the street.
#include <algorithm>
#include <string>

#include "CombatWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using combat::CombatWorld;
using engine::vec3;

class RagdollFall : public CombatWorld, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartArena()); }
    engine::Transform* Part(EnemyBasic& e, const char* name) {
        for (engine::Transform* t : e.GetComponentsInChildren<engine::Transform>(true))
            if (t->object().name() == name) return t;
        ADD_FAILURE() << "no part " << name;
        return nullptr;
    }
};

TEST_P(RagdollFall, TheBodyIsKnockedBackAndComesToRestLyingDown) {
    EnemyBasic& e = Enemy(GetParam());
    engine::Transform* hips = Part(e, "Hips");
    ASSERT_NE(hips, nullptr);
    const vec3 stood = hips->position();
    const vec3 away = glm::normalize(vec3(stood.x, 0, stood.z) - vec3(player().transform().position().x, 0,
                                                                      player().transform().position().z));
    engine::RaycastHit hit;
    hit.point = stood + vec3(0, 0.4f, 0);
    player().DieEnemyLogic(e, hit);  // the shot's kill: blood, death and the push

    float highestHead = 0;
    for (float t = 0; t < 4; t += 1.0f / 60) {
        Frames(1);
        highestHead = std::max(highestHead, Part(e, "Head")->position().y);
    }
    const vec3 rest = hips->position();
    const float back = glm::dot(vec3(rest.x - stood.x, 0, rest.z - stood.z), away);
    EXPECT_GT(back, 0.4f) << "knocked back, away from the shot";
    EXPECT_LT(back, 5.0f) << "not thrown across the street";
    EXPECT_LT(highestHead, 3.0f) << "not launched into the air";
    // Lying: hips, head and both feet near the ground, none above the others by a body's height.
    const float head = Part(e, "Head")->position().y, footL = Part(e, "FootL")->position().y,
                footR = Part(e, "FootR")->position().y;
    EXPECT_LT(rest.y, 0.5f);
    EXPECT_LT(head, 0.6f);
    EXPECT_LT(std::max(footL, footR), 0.7f) << "feet up: the body stands on its head or shoulders";
    EXPECT_GT(std::min({head, footL, footR, rest.y}), -0.2f) << "never through the ground";
    auto* body = hips->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_LT(glm::length(body->velocity()), 0.3f) << "at rest";
}

// The arena's row: straight ahead and off to either side, so the push comes from every angle.
INSTANTIATE_TEST_SUITE_P(Arena, RagdollFall, ::testing::Values("e0", "e1", "e2", "e3", "e4", "e5"));

}  // namespace
