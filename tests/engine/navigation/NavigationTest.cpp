#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"

namespace engine::test {
namespace {

class NavigationTest : public ::testing::Test {
  protected:
    World world;
    NavigationSystem& nav = world.AddSystem(std::make_unique<NavigationSystem>());
    Scene& scene = world.CreateScene("level");

    BoxCollider& Box(const std::string& name, vec3 pos, vec3 size, NavArea area) {
        Object& o = Object::Create(name);
        o.transform().SetPosition(pos);
        auto& c = o.AddComponent<BoxCollider>();
        c.size = size;
        c.navigation = area;
        return c;
    }
    NavMeshAgent& Agent(vec3 pos, float stoppingDistance = 0) {
        Object& o = Object::Create("agent");
        o.transform().SetPosition(pos);
        auto& a = o.AddComponent<NavMeshAgent>();
        a.radius = 0.4f;
        a.stoppingDistance = stoppingDistance;
        return a;
    }
    /// A 20 m floor with a 10 m wall across its middle (z = 0), open at both ends.
    void WalledLevel() {
        Box("floor", {0, -0.5f, 0}, {20, 1, 20}, NavArea::Walkable);
        Box("wall", {0, 1, 0}, {10, 2, 0.5f}, NavArea::Obstacle);
    }
    void Seconds(float s) { world.Run(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(NavigationTest, AgentWalksAroundAWallAndStopsWithinItsStoppingDistance) {
    WalledLevel();
    NavMeshAgent& agent = Agent({0, 0, 5}, 1);
    ASSERT_NE(nav.Build(scene), nullptr);
    const vec3 goal(0, 0, -5);
    ASSERT_TRUE(agent.SetDestination(goal));
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        world.Step(1.0f / 60);
        vec3 p = agent.transform().position();
        // Never through the wall: near z = 0 the agent must be past one of its ends.
        if (std::abs(p.z) < 0.25f + agent.radius) {
            ASSERT_GT(std::abs(p.x), 5.0f) << "walked through the wall";
        }
        EXPECT_NEAR(p.y, 0, 0.02f) << "off the floor surface";
        closest = std::min(closest, glm::length(p - goal));
    }
    vec3 end = agent.transform().position();
    EXPECT_LT(glm::length(end - goal), agent.stoppingDistance) << "a straight-line arrival test must hold";
    EXPECT_GE(glm::length(end - goal), 0.9f) << "should stop at its stopping distance, not walk on";
    EXPECT_GE(closest, 0.9f);
    EXPECT_EQ(agent.velocity(), vec3(0));
    // It turned toward its last direction of travel: roughly toward the goal.
    EXPECT_GT(glm::dot(agent.transform().forward(), glm::normalize(goal - end)), 0.5f);
}

TEST_F(NavigationTest, AgentMovesAtItsSpeed) {
    Box("floor", {0, -0.5f, 0}, {40, 1, 40}, NavArea::Walkable);
    NavMeshAgent& agent = Agent({-10, 0, 0});
    agent.speed = 2;
    nav.Build(scene);
    agent.SetDestination({10, 0, 0});
    Seconds(2);
    EXPECT_NEAR(agent.transform().position().x, -6, 0.1f);
    EXPECT_NEAR(glm::length(agent.velocity()), 2, 0.05f);
    EXPECT_NEAR(agent.remainingDistance(), 16, 0.2f);
    agent.speed = 0;
    Seconds(1);
    EXPECT_NEAR(agent.transform().position().x, -6, 0.1f) << "speed 0 holds the agent";
}

TEST_F(NavigationTest, DisabledAgentStopsWhereItStands) {
    WalledLevel();
    NavMeshAgent& agent = Agent({-8, 0, 8});
    nav.Build(scene);
    agent.SetDestination({8, 0, -8});
    Seconds(1);
    vec3 stopped = agent.transform().position();
    EXPECT_GT(glm::length(stopped - vec3(-8, 0, 8)), 2.0f) << "it was walking";
    agent.SetEnabled(false);
    Seconds(2);
    EXPECT_EQ(agent.transform().position(), stopped);
    agent.SetEnabled(true);
    Seconds(1);
    EXPECT_EQ(agent.transform().position(), stopped) << "re-enabling does not resume a forgotten path";
}

TEST_F(NavigationTest, SceneWithoutWalkableGeometryLeavesAgentsSilentlyInPlace) {
    Box("decor", {0, -0.5f, 0}, {20, 1, 20}, NavArea::None);
    Box("pillar", {3, 1, 0}, {1, 2, 1}, NavArea::Obstacle);
    NavMeshAgent& agent = Agent({0, 0, 0});
    int lines = 0;
    auto previous = Log::SetSink([&](LogLevel, std::string_view) { ++lines; });
    EXPECT_EQ(nav.Build(scene), nullptr);
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    Seconds(1);
    Log::SetSink(previous);
    EXPECT_EQ(agent.transform().position(), vec3(0));
    EXPECT_EQ(lines, 0);
}

TEST_F(NavigationTest, EachSceneKeepsItsOwnNavmesh) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}, NavArea::Walkable);
    nav.Build(scene);
    Scene& level = world.CreateScene("level2");
    world.SetActiveScene(&level);
    Box("far floor", {100, -0.5f, 0}, {10, 1, 10}, NavArea::Walkable);
    NavMeshAgent& agent = Agent({98, 0, 0});
    nav.SceneLoaded(level);
    ASSERT_NE(nav.MeshOf(level), nullptr);
    ASSERT_NE(nav.MeshOf(scene), nullptr);
    EXPECT_NE(nav.MeshOf(level), nav.MeshOf(scene));
    agent.SetDestination({102, 0, 0});
    Seconds(3);
    EXPECT_NEAR(agent.transform().position().x, 102, 0.05f);
    nav.SceneUnloading(level);
    EXPECT_EQ(nav.MeshOf(level), nullptr);
    agent.SetDestination({98, 0, 0});
    Seconds(1);
    EXPECT_NEAR(agent.transform().position().x, 102, 0.05f) << "its navmesh went with its scene";
}

TEST_F(NavigationTest, UnreachableGoalEndsAtTheNearestReachablePoint) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}, NavArea::Walkable);
    Box("island", {30, -0.5f, 0}, {4, 1, 4}, NavArea::Walkable);
    NavMeshAgent& agent = Agent({0, 0, 0});
    nav.Build(scene);
    agent.SetDestination({30, 0, 0});
    Seconds(4);
    vec3 p = agent.transform().position();
    EXPECT_GT(p.x, 4.0f);
    EXPECT_LT(p.x, 5.0f) << "the agent stays on its own floor";
}

}  // namespace
}  // namespace engine::test
