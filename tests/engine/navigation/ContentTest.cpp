/*
 * Loads a fixture level through the full engine setup, checks the navmesh the navigation system
 * holds for that scene, then sends the level's own agent across it and measures where it ends up.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine::test {
namespace {

// Loading a level builds its navmesh on its own; the agent's authored values drive it.
TEST(NavigationContent, LoadedLevelGetsANavmeshAndAgentsWalkIt) {
    World world;
    InitEngine(world, {});
    Scene* scene = nullptr;
    ASSERT_EQ(world.LoadSceneNow(SLOWFIRE_FIXTURES_DIR "/navigation/level.json", -1, &scene), "");
    auto* nav = world.GetSystem<NavigationSystem>();
    ASSERT_TRUE(nav);
    const NavMesh* mesh = nav->MeshOf(*scene);
    ASSERT_TRUE(mesh);
    EXPECT_FLOAT_EQ(mesh->settings().agentRadius, 0.3f) << "built for the scene's agent";
    vec3 onMesh;
    // The reach of 0.5 keeps the ground near y = 0 from answering for a point 2 m up.
    EXPECT_FALSE(mesh->SamplePosition({0, 2, 0}, onMesh, 0.5f)) << "the crate's top is an obstacle";

    Object* runner = nullptr;
    for (Object* o : world.objects())
        if (o->name() == "Runner") runner = o;
    ASSERT_TRUE(runner);
    auto* agent = runner->GetComponent<NavMeshAgent>();
    EXPECT_EQ(agent->speed, 4);
    EXPECT_EQ(agent->stoppingDistance, 0.5f);
    ASSERT_TRUE(agent->SetDestination({0, 0, -8}));
    world.Run(60 * 6);
    // The agent may halt 0.5 m short, its stopping distance, which leaves 0.05 m of tolerance.
    EXPECT_LE(glm::length(runner->transform().position() - vec3(0, 0, -8)), 0.55f);
}

}  // namespace
}  // namespace engine::test
