/*
 * Loads a scene from a JSON fixture and checks that its bodies, colliders and joint carry the
 * authored values, then steps the world and uses the joint and two raycasts to see that the
 * simulation took them over.
 */
#include "PhysicsFixture.h"
#include "engine/Engine.h"
#include "engine/content/Content.h"

namespace engine::test {
namespace {

TEST(PhysicsContent, BodiesCollidersAndJointsAreAuthoredInSceneFiles) {
    World world;
    InitEngine(world, {});
    Scene* scene = nullptr;
    // An empty string means the load succeeded; on failure the message is printed by the
    // comparison.
    ASSERT_EQ(world.LoadSceneNow(SLOWFIRE_FIXTURES_DIR "/physics/bodies.json", -1, &scene), "");
    Object* enemy = FindWithTag("Enemy");
    ASSERT_TRUE(enemy);
    auto* body = enemy->GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    // The numbers from here on mirror the JSON file, so a change there needs the same change here.
    EXPECT_EQ(body->mass, 4);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->constraints, FreezeRotation);
    // The arm has to remain the first child of the enemy in the file.
    Object& arm = enemy->transform().GetChild(0)->object();
    auto* armBody = arm.GetComponent<Rigidbody>();
    EXPECT_FALSE(armBody->useGravity);
    EXPECT_TRUE(armBody->continuous);
    EXPECT_EQ(armBody->angularDrag, 2);
    auto* capsule = arm.GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, CapsuleCollider::Axis::X);
    EXPECT_EQ(capsule->center, vec3(0.25f, 0, 0));
    auto* joint = arm.GetComponent<Joint>();
    EXPECT_EQ(joint->type, Joint::Type::Hinge);
    // The reference written in the file has to resolve to this very body, not to a copy.
    EXPECT_EQ(joint->connectedBody.get(), body);
    EXPECT_EQ(joint->highLimit, 90);

    world.Run(3);
    EXPECT_TRUE(joint->isConnected());
    RaycastHit hit;
    // Down the arm's length from above: the capsule's centre is authored half an arm out.
    ASSERT_TRUE(Physics::Raycast({0.65f, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, capsule);
    EXPECT_NEAR(hit.point.y, 1.06f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 5, -6}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->object().name(), "Floor") << "the trigger zone is not hit";
}

}  // namespace
}  // namespace engine::test
