/*
 * Builds small levels from box colliders, bakes a navmesh from them, and checks how agents plan
 * and walk on it. The fixture owns a world with a navigation system and one scene. A test places
 * boxes and agents, has the mesh built, sets a destination, steps the world at 60 frames a second
 * and then reads the agent's transform. Geometry has to exist before the build, and the
 * destination is set after it. The last two tests put their questions to the mesh itself, with no
 * walking.
 */
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshVolume.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"

namespace engine::test {
namespace {

// Objects are made through the helpers below, which return the component so that a test can still
// change its fields before the build.
class NavigationTest : public ::testing::Test {
  protected:
    World world;
    // `nav` and `scene` are references obtained from `world`, and members are initialised in
    // declaration order, so `world` has to stay first.
    NavigationSystem& nav = world.AddSystem(std::make_unique<NavigationSystem>());
    Scene& scene = world.CreateScene("level");

    // `pos` is the centre of the box. A floor 1 m thick placed at y = -0.5 therefore has its top
    // at y = 0, the height at which agents are put down and expected to stay.
    BoxCollider& Box(const std::string& name, vec3 pos, vec3 size, NavArea area) {
        Object& o = Object::Create(name);
        o.transform().SetPosition(pos);
        auto& c = o.AddComponent<BoxCollider>();
        c.size = size;
        c.navigation = area;
        return c;
    }
    // The radius is fixed at 0.4 m, and the wall checks add it to the wall's half thickness. With
    // a stopping distance of 0 the agent walks right up to its goal.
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
    // Turns seconds into whole frames, rounding to the nearest: 0.1 s becomes 6 frames. The sum is
    // right only while the default frame of Run lasts 1/60 s.
    void Seconds(float s) { world.Run(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(NavigationTest, AgentWalksAroundAWallAndStopsWithinItsStoppingDistance) {
    WalledLevel();
    // Start and goal face each other across the middle of the wall, so the straight line between
    // them is blocked and the path has to bend around one end.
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
            // The band reaches 0.65 m to each side of z = 0: half of the wall's 0.5 m thickness
            // plus the 0.4 m radius. The wall's ends are at x = -5 and x = 5. ASSERT ends the test
            // at the first bad frame instead of reporting each one after it.
            ASSERT_GT(std::abs(p.x), 5.0f) << "walked through the wall";
        }
        EXPECT_NEAR(p.y, 0, 0.02f) << "off the floor surface";
        closest = std::min(closest, glm::length(p - goal));
    }
    vec3 end = agent.transform().position();
    // Strictly less, so that game code comparing the distance with stoppingDistance sees the agent
    // as arrived. With the next check, the end has to lie between 0.9 m and 1 m from the goal.
    EXPECT_LT(glm::length(end - goal), agent.stoppingDistance) << "a straight-line arrival test must hold";
    EXPECT_GE(glm::length(end - goal), 0.9f) << "should stop at its stopping distance, not walk on";
    // Looks at the whole walk, so an agent that overshoots and then comes back fails too.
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
    // 2 m/s for 2 s is 4 m, from x = -10 to x = -6. That leaves 16 m of the 20 m to the goal.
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
    // Proves that there was a walk to interrupt; without it an agent that never moved would pass
    // the rest of the test.
    EXPECT_GT(glm::length(stopped - vec3(-8, 0, 8)), 2.0f) << "it was walking";
    agent.SetEnabled(false);
    Seconds(2);
    EXPECT_EQ(agent.transform().position(), stopped);
    agent.SetEnabled(true);
    Seconds(1);
    // Disabling drops the path, so after being enabled again the agent needs a new SetDestination
    // before it moves.
    EXPECT_EQ(agent.transform().position(), stopped) << "re-enabling does not resume a forgotten path";
}

TEST_F(NavigationTest, SceneWithoutWalkableGeometryLeavesAgentsSilentlyInPlace) {
    // A box marked None adds no walkable surface although it has the shape of a floor, and an
    // obstacle alone gives nothing to stand on. Build then returns null.
    Box("decor", {0, -0.5f, 0}, {20, 1, 20}, NavArea::None);
    Box("pillar", {3, 1, 0}, {1, 2, 1}, NavArea::Obstacle);
    NavMeshAgent& agent = Agent({0, 0, 0});
    int lines = 0;
    // The lambda counts log lines in a local variable by reference, so the earlier sink has to be
    // put back before the function returns. The checks in between are EXPECTs, which do not leave
    // the function early.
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
    // The new scene is made active first, so that the floor and agent created next belong to it
    // and not to the first scene.
    world.SetActiveScene(&level);
    Box("far floor", {100, -0.5f, 0}, {10, 1, 10}, NavArea::Walkable);
    NavMeshAgent& agent = Agent({98, 0, 0});
    // Calls the load hook directly, since no scene file is loaded here. The hook builds the mesh
    // of `level`, while the one built for `scene` has to survive.
    nav.SceneLoaded(level);
    ASSERT_NE(nav.MeshOf(level), nullptr);
    ASSERT_NE(nav.MeshOf(scene), nullptr);
    EXPECT_NE(nav.MeshOf(level), nav.MeshOf(scene));
    agent.SetDestination({102, 0, 0});
    Seconds(3);
    EXPECT_NEAR(agent.transform().position().x, 102, 0.05f);
    // The unload hook drops the mesh but leaves the agent alive. The next SetDestination then has
    // nothing to plan on, and the agent stays at x = 102.
    nav.SceneUnloading(level);
    EXPECT_EQ(nav.MeshOf(level), nullptr);
    agent.SetDestination({98, 0, 0});
    Seconds(1);
    EXPECT_NEAR(agent.transform().position().x, 102, 0.05f) << "its navmesh went with its scene";
}

TEST_F(NavigationTest, UnreachableGoalEndsAtTheNearestReachablePoint) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}, NavArea::Walkable);
    // The island starts at x = 28 and the floor ends at x = 5, so no path joins them. The agent
    // should walk to the edge of its own floor; with its 0.4 m radius that is a little short of x
    // = 5.
    Box("island", {30, -0.5f, 0}, {4, 1, 4}, NavArea::Walkable);
    NavMeshAgent& agent = Agent({0, 0, 0});
    nav.Build(scene);
    agent.SetDestination({30, 0, 0});
    Seconds(4);
    vec3 p = agent.transform().position();
    EXPECT_GT(p.x, 4.0f);
    EXPECT_LT(p.x, 5.0f) << "the agent stays on its own floor";
}

TEST_F(NavigationTest, AgentPlansOnlyWhenItsDestinationOrTheMeshChangesOrItIsMoved) {
    WalledLevel();
    NavMeshAgent& agent = Agent({0, 0, 6});
    nav.Build(scene);
    agent.SetDestination({0, 0, -6});
    Seconds(1);
    // The counter runs on through the whole test, so each number expected below includes the plans
    // made before it.
    EXPECT_EQ(nav.pathsPlanned(), 1) << "one plan for the whole walk so far";
    agent.SetDestination({0, 0, -6});
    Seconds(0.5f);
    EXPECT_EQ(nav.pathsPlanned(), 1) << "the same destination again is no change";
    agent.SetDestination({-8, 0, -8});
    Seconds(0.5f);
    EXPECT_EQ(nav.pathsPlanned(), 2);
    // Moves the transform from outside by 1 m, which the agent has to notice by itself because no
    // destination is set here.
    agent.transform().SetPosition(agent.transform().position() + vec3(1, 0, 0));
    Seconds(0.5f);
    EXPECT_EQ(nav.pathsPlanned(), 3) << "pushed off its path";
    // A new wall across its way: the rebuilt mesh gives a new plan that goes around it.
    Box("block", {-8, 1, -4}, {4, 2, 0.5f}, NavArea::Obstacle);
    // The destination stays the same; the replaced mesh alone has to cause the fourth plan, within
    // the 6 frames that follow.
    nav.Build(scene);
    Seconds(0.1f);
    EXPECT_EQ(nav.pathsPlanned(), 4);
    for (int i = 0; i < 60 * 10; ++i) {
        world.Step(1.0f / 60);
        const vec3 p = agent.transform().position();
        // The block covers x from -10 to -6, and the floor ends at x = -10, so the way round is on
        // the side of larger x.
        ASSERT_FALSE(std::abs(p.z + 4) < 0.25f + agent.radius && std::abs(p.x + 8) < 2)
            << "through the new wall";
    }
    const vec3 end = agent.transform().position();
    // Compares x and z alone, leaving height out of the arrival check.
    EXPECT_LT(glm::length(vec2(end.x + 8, end.z + 8)), 0.05f);
    const long plans = nav.pathsPlanned();
    Seconds(1);
    EXPECT_EQ(nav.pathsPlanned(), plans) << "an agent at its destination plans nothing";
}

TEST_F(NavigationTest, CanReachTellsWhetherAnAgentGetsWithinADistanceOfAPoint) {
    WalledLevel();
    Box("island", {30, -0.5f, 0}, {4, 1, 4}, NavArea::Walkable);
    Box("crate", {5, 0.5f, 5}, {2, 1, 2}, NavArea::Obstacle);
    Agent({0, 0, 0});
    const NavMesh* mesh = nav.Build(scene);
    ASSERT_TRUE(mesh);
    // `within` is how far from `to` the walk may end. The crate covers 4 to 6 in x and z. Ending 2
    // m from its centre leaves room for its 1 m half width plus the agent's 0.4 m radius, while
    // ending 0.5 m away would be inside it.
    const struct {
        vec3 from, to;
        float within;
        bool reach;
    } cases[] = {
        {{0, 0, 6}, {0, 0, -6}, 0.2f, true},    // around the wall
        {{0, 0, 6}, {30, 0, 0}, 1.0f, false},   // an island nobody walks to
        {{30, 0, 0}, {30, 0, 1}, 0.2f, true},   // on the island itself
        {{0, 0, 6}, {5, 0, 5}, 2.0f, true},     // beside the crate
        {{0, 0, 6}, {5, 0, 5}, 0.5f, false},    // not into the crate
        {{0, 0, 6}, {0, 0, 0}, 0.1f, false},    // not into the wall
        {{50, 0, 0}, {0, 0, -6}, 1.0f, false},  // from off the mesh
    };
    for (auto& c : cases)
        EXPECT_EQ(mesh->CanReach(c.from, c.to, c.within), c.reach)
            << glm::to_string(c.from) << " -> " << glm::to_string(c.to) << " within " << c.within;
}

TEST_F(NavigationTest, VolumesLimitTheMeshToWhereAgentsWalk) {
    Box("floor", {0, -0.5f, 0}, {60, 1, 60}, NavArea::Walkable);
    Agent({0, 0, 0});
    // The tile count without a volume, when the mesh covers the whole 60 m floor, serves as the
    // baseline.
    const int everywhere = nav.Build(scene)->tileCount();
    Object& lane = Object::Create("lane");
    lane.transform().SetPosition({0, 0, 10});
    // Centred at z = 10 and 40 m long, the volume covers x from -2 to 2 and z from -10 to 30. The
    // samples below fall inside it, 8 m beside it and 5 m past its end.
    lane.AddComponent<NavMeshVolume>().size = {4, 4, 40};
    const NavMesh* mesh = nav.Build(scene);
    ASSERT_TRUE(mesh);
    EXPECT_LT(mesh->tileCount(), everywhere);
    vec3 on;
    EXPECT_TRUE(mesh->SamplePosition({0, 0, 25}, on, 0.5f));
    EXPECT_FALSE(mesh->SamplePosition({10, 0, 10}, on, 0.5f)) << "outside the volume";
    EXPECT_FALSE(mesh->SamplePosition({0, 0, -15}, on, 0.5f)) << "past its end";
    // Runs nearly the full length of the lane, which shows that the limited mesh is still in one
    // piece.
    EXPECT_TRUE(mesh->CanReach({0, 0, -9}, {0, 0, 29}, 0.5f));
}

}  // namespace
}  // namespace engine::test
