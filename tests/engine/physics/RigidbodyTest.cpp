/*
 * Checks how rigidbodies respond to gravity, forces, mode changes, moved transforms and frozen
 * axes, and which body a collider belongs to. Each test sets up its objects, advances by physics
 * steps of 0.02 s and compares positions and velocities with values worked out by hand. Exact
 * comparisons are used where physics must not touch a transform at all, and tolerances where it
 * integrates motion.
 */
#include "PhysicsFixture.h"

namespace engine::test {
namespace {

TEST_F(PhysicsTest, GravityPullsDynamicBodiesOnly) {
    // The three bodies stand 5 apart, so they do not touch and each shows the effect of its own
    // setting.
    Object& falling = Make("falling", {0, 10, 0});
    falling.AddComponent<SphereCollider>();
    auto& fallingRb = falling.AddComponent<Rigidbody>();
    Object& floating = Make("floating", {5, 10, 0});
    floating.AddComponent<SphereCollider>();
    floating.AddComponent<Rigidbody>().useGravity = false;
    Object& held = Make("held", {10, 10, 0});
    held.AddComponent<SphereCollider>();
    held.AddComponent<Rigidbody>().isKinematic = true;
    Seconds(1);
    // One second of semi-implicit Euler at 50 steps: v = -g, y = -g·dt²·n(n+1)/2.
    EXPECT_NEAR(fallingRb.velocity().y, -9.81f, 1e-3f);
    // 0.0004 is the step of 0.02 s squared. The sum gives a fall of about 5.0, so the body ends
    // near y = 5.
    EXPECT_NEAR(falling.transform().position().y, 10 - 9.81f * 0.0004f * 50 * 51 / 2, 1e-2f);
    EXPECT_EQ(floating.transform().position(), vec3(5, 10, 0));
    EXPECT_EQ(held.transform().position(), vec3(10, 10, 0));
}

struct ForceCase {
    ForceMode mode;
    float mass;
    vec3 push;
    // The velocity once a single step has run, starting from rest and without gravity.
    vec3 velocityAfterOneStep;
};

class Forces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, ChangeVelocityByMode) {
    const ForceCase& c = GetParam();
    Object& o = Make("body", {0, 0, 0});
    o.AddComponent<BoxCollider>();
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = c.mass;
    rb.useGravity = false;
    // Applied before the first step, so the force has to be kept until the body is simulated.
    rb.AddForce(c.push, c.mode);
    Steps(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rb.velocity()[i], c.velocityAfterOneStep[i], 1e-4f) << "axis " << i;
    Steps(1);
    // Forces last one step; impulses and velocity changes are one-off: the velocity holds.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rb.velocity()[i], c.velocityAfterOneStep[i], 1e-4f) << "axis " << i;
}

// With mass 2, an impulse of 40 gives 40 / 2 = 20, while a velocity change of 40 ignores the mass.
// A force of 100 acts for one step: 100 / 2 * 0.02 = 1. An acceleration of 100 ignores the mass:
// 100 * 0.02 = 2.
INSTANTIATE_TEST_SUITE_P(Physics, Forces,
                         ::testing::Values(ForceCase{ForceMode::Impulse, 2, {0, 0, -40}, {0, 0, -20}},
                                           ForceCase{ForceMode::VelocityChange, 2, {0, 0, -40}, {0, 0, -40}},
                                           ForceCase{ForceMode::Force, 2, {100, 0, 0}, {1, 0, 0}},
                                           ForceCase{ForceMode::Acceleration, 2, {100, 0, 0}, {2, 0, 0}}));

TEST_F(PhysicsTest, ImpulseRightAfterLeavingKinematicMovesTheBody) {
    Object& part = Make("part", {0, 1, 0});
    part.AddComponent<CapsuleCollider>();
    auto& rb = part.AddComponent<Rigidbody>();
    rb.isKinematic = true;
    // Lets the body enter the simulation as a kinematic one, so the switch below changes a body
    // that is already live.
    Steps(3);
    rb.isKinematic = false;
    rb.AddForce({0, 320, 0}, ForceMode::Impulse);
    // Read without a step in between: the switch and the impulse have to take effect at once.
    EXPECT_NEAR(rb.velocity().y, 320, 1e-3f);
    rb.isKinematic = true;
    rb.AddForce({0, 320, 0}, ForceMode::Impulse);
    // Turning kinematic again clears the velocity, and the impulse given afterwards is ignored.
    EXPECT_EQ(rb.velocity(), vec3(0));
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Object& paddle = Make("paddle", {-2, 0.5f, 0});
    paddle.AddComponent<BoxCollider>().size = {0.2f, 1, 2};
    paddle.AddComponent<Rigidbody>().isKinematic = true;
    Object& crate = Make("crate", {0, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    // Gives the crate time to settle, so that `before` is its resting place.
    Seconds(0.5f);
    float before = crate.transform().position().x;
    // The paddle moves 0.04 per step, or 2 m/s, from x = -2 to x = 0.96. The crate's near side
    // starts at about -0.5, so the paddle runs into it on the way.
    for (int i = 0; i < 75; ++i) {
        paddle.transform().SetPosition({-2 + 0.04f * static_cast<float>(i), 0.5f, 0});
        Steps(1);
    }
    EXPECT_EQ(paddle.transform().position().x, -2 + 0.04f * 74) << "physics never moves a kinematic body";
    EXPECT_GT(crate.transform().position().x, before + 0.4f) << "the paddle pushed the crate";
    RaycastHit hit;
    paddle.transform().SetPosition({5, 0.5f, -8});
    // No step has run since the paddle was moved, so the ray has to find it at its new place
    // straight away.
    ASSERT_TRUE(Physics::Raycast({5, 0.5f, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(&hit.collider->object(), &paddle);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsIt) {
    Object& o = Make("ball", {0, 0, 0});
    o.AddComponent<SphereCollider>();
    auto& rb = o.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.SetVelocity({1, 0, 0});
    Seconds(1);
    EXPECT_NEAR(o.transform().position().x, 1, 1e-3f);
    o.transform().SetPosition({0, 5, 0});
    Steps(1);
    // One step at 1 m/s adds 0.02 to the new x of 0. Had the teleport been ignored, x would be
    // about 1.02.
    EXPECT_NEAR(o.transform().position().x, 0.02f, 1e-3f);
    EXPECT_NEAR(o.transform().position().y, 5, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-3f) << "a teleport keeps the velocity";
}

// The three flags say what should still happen under the given constraints: dropping in y,
// turning, and moving along z.
struct FreezeCase {
    const char* what;
    int constraints;
    bool expectFall, expectSpin, expectSlide;
};

class Constraints : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

// An off-centre push with gravity on: frozen axes neither move nor turn.
TEST_P(Constraints, FrozenAxesStayPut) {
    const FreezeCase& c = GetParam();
    Object& o = Make("box", {0, 5, 0});
    o.AddComponent<BoxCollider>();
    auto& rb = o.AddComponent<Rigidbody>();
    rb.constraints = c.constraints;
    // The push acts 0.5 above the centre, so it both slides the box along -z and turns it about x.
    // One call thus tests movement and rotation.
    rb.AddForceAtPosition({0, 0, -5}, {0, 5.5f, 0}, ForceMode::Impulse);
    Seconds(0.5f);
    vec3 p = o.transform().position();
    // Free fall over half a second is about 1.27, well past the 0.5 needed to get below 4.5.
    // Comparing with the flag makes the test fail both when a frozen axis moves and when a free
    // one does not.
    EXPECT_EQ(p.y < 4.5f, c.expectFall) << p.y;
    EXPECT_EQ(std::abs(p.z) > 0.5f, c.expectSlide) << p.z;
    float turned = glm::degrees(glm::angle(o.transform().rotation()));
    EXPECT_EQ(turned > 5, c.expectSpin) << turned;
    rb.constraints = FreezeNone;
    // Stops any motion left from the push, so the drop measured next comes from gravity.
    rb.SetVelocity({0, 0, 0});
    Seconds(0.2f);
    EXPECT_LT(o.transform().position().y, p.y) << "clearing the constraints lets it fall";
}

// The labels are used as test names unchanged, so they have to consist of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Physics, Constraints,
                         ::testing::Values(FreezeCase{"none", FreezeNone, true, true, true},
                                           FreezeCase{"position_y", FreezePositionY, false, true, true},
                                           FreezeCase{"rotation", FreezeRotation, true, false, true},
                                           FreezeCase{"all", FreezeAll, false, false, false},
                                           FreezeCase{"position", FreezePosition, false, true, false}),
                         [](const auto& i) { return std::string(i.param.what); });

TEST_F(PhysicsTest, CollidersJoinTheNearestBodyAndLeaveItWhenItGoes) {
    Object& root = Make("root", {0, 0, -10});
    auto& rootRb = root.AddComponent<Rigidbody>();
    rootRb.useGravity = false;
    Object& arm = Make("arm", {0, 0, -10}, &root.transform());
    auto& armRb = arm.AddComponent<Rigidbody>();
    armRb.useGravity = false;
    // Root, arm and hand share one position, so the ray hits the hand each time and just the body
    // reported with it changes.
    auto& hand = Make("hand", {0, 0, -10}, &arm.transform()).AddComponent<SphereCollider>();
    EXPECT_EQ(hand.attachedRigidbody(), &armRb);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.rigidbody(), &armRb);
    // With the arm's body gone, the collider passes to the next body up the hierarchy. Once the
    // root's body is disabled too, it belongs to none and becomes static.
    armRb.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.rigidbody(), &rootRb);
    rootRb.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    Steps(5);
    EXPECT_EQ(hand.transform().position(), vec3(0, 0, -10));
}

TEST_F(PhysicsTest, BodiesRestOnTheFloor) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Object& crate = Make("crate", {0, 3, 0});
    crate.AddComponent<BoxCollider>();
    auto& rb = crate.AddComponent<Rigidbody>();
    Seconds(3);
    // The floor's top is at y = 0 and the crate is 1 high, so its centre rests at 0.5. The fall of
    // 2.5 takes about 0.7 s, which leaves over 2 s to settle.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(rb.velocity()), 0.01f);
}

}  // namespace
}  // namespace engine::test
