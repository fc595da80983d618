/*
 * Builds small scenes, steps the physics and checks which contact starts the ContactLog components
 * heard and whether fast bodies pass through thin shapes. A test attaches bodies and listeners
 * before the first step, advances time with Steps or Seconds, then compares the recorded colliders
 * or counts. The parameterised suites vary speed and the kinds of body; the plain tests cover
 * re-entry, destruction during delivery, child colliders and disabled triggers.
 */
#include "PhysicsFixture.h"

namespace engine::test {
namespace {

struct BulletCase {
    float speed;
    bool kinematicTarget;  // the target capsule sits on a kinematic body (an animated enemy part)
};

class FastBullets : public PhysicsTest, public ::testing::WithParamInterface<BulletCase> {};

// A small trigger bullet launched with an impulse, as the shooting code does, at a 0.25 m thick
// capsule 30 m away: exactly one contact start, reported to both sides.
TEST_P(FastBullets, HitThinCapsuleExactlyOnce) {
    // At 400 m/s a step of 1/100 s would cover 4 m, sixteen times the capsule's thickness, so
    // looking for overlaps at step ends alone would miss it.
    auto& target = Capsule("enemy", {0, 1, -30}, 0.125f, 1.8f);
    if (GetParam().kinematicTarget) target.object().AddComponent<Rigidbody>().isKinematic = true;
    auto& enemyLog = target.object().AddComponent<ContactLog>();

    Object& bullet = Make("bullet", {0, 1, 0});
    auto& rb = bullet.AddComponent<Rigidbody>();
    rb.mass = 0.5f;
    auto& shell = bullet.AddComponent<BoxCollider>();
    shell.size = {0.05f, 0.05f, 0.2f};
    shell.isTrigger = true;
    auto& bulletLog = bullet.AddComponent<ContactLog>();
    rb.useGravity = false;
    // The impulse is speed times mass, so the mass must be set first: 400 * 0.5 = 200 gives 400
    // m/s. The check below runs before any step, so the velocity has to change at once.
    rb.AddForce(GetParam().speed * rb.mass * bullet.transform().forward(), ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().z, -GetParam().speed, 1e-3f);

    // Time to fly 35 m plus 0.2 s of slack: at 40 m/s that is 1.075 s and 43 m, well beyond the
    // capsule.
    Seconds(35.0f / GetParam().speed + 0.2f);
    EXPECT_LT(bullet.transform().position().z, -31) << "a trigger bullet flies on through";
    ASSERT_EQ(enemyLog.others.size(), 1u);
    EXPECT_EQ(enemyLog.others[0].get(), &shell);
    ASSERT_EQ(bulletLog.others.size(), 1u);
    EXPECT_EQ(bulletLog.others[0].get(), &target);
}

INSTANTIATE_TEST_SUITE_P(Physics, FastBullets,
                         ::testing::Values(BulletCase{40, false}, BulletCase{100, false},
                                           BulletCase{400, false}, BulletCase{40, true},
                                           BulletCase{400, true}),
                         [](const auto& i) {
                             // gtest allows no dot in a test name, so the cast prints 40 rather
                             // than 40.000000. The suffix keeps cases of equal speed apart.
                             return std::to_string(static_cast<int>(i.param.speed)) +
                                    (i.param.kinematicTarget ? "_kinematic" : "_static");
                         });

class FastSolids : public PhysicsTest, public ::testing::WithParamInterface<float> {};

// A solid ball must stop at a 0.1 m wall, whatever its speed.
TEST_P(FastSolids, StopAtThinWall) {
    Box("wall", {0, 0, -20}, {4, 4, 0.1f});
    Object& ball = Make("ball", {0, 0, 0});
    ball.AddComponent<SphereCollider>().radius = 0.05f;
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.SetVelocity({0, 0, -GetParam()});
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        // The wall spans z -19.95 to -20.05, so a ball resting on it has its centre near -19.9; at
        // -20.1 it would be wholly behind. Checking after each step names the first one that
        // fails.
        ASSERT_GT(ball.transform().position().z, -20.1f) << "passed the wall at step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, FastSolids, ::testing::Values(40.0f, 100.0f, 400.0f));

// otherKinematic is read only when otherHasBody is set; expected applies to both sides' logs.
struct PairCase {
    const char* what;
    bool triggerHasBody, otherHasBody;
    bool otherKinematic;
    size_t expected;
};

class TriggerPairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// Overlapping trigger and collider, bodies on either side or none.
TEST_P(TriggerPairs, ReportWhenABodyIsInvolved) {
    const PairCase& c = GetParam();
    // The zone spans z -1 to 1 and the other box 0 to 1, so they overlap from the start without
    // moving.
    auto& zone = Box("zone", {0, 0, 0}, vec3(2), true);
    auto& other = Box("other", {0, 0, 0.5f}, vec3(1));
    if (c.triggerHasBody) zone.object().AddComponent<Rigidbody>().isKinematic = true;
    if (c.otherHasBody) {
        auto& rb = other.object().AddComponent<Rigidbody>();
        rb.isKinematic = c.otherKinematic;
        rb.useGravity = false;
    }
    auto& zoneLog = zone.object().AddComponent<ContactLog>();
    auto& otherLog = other.object().AddComponent<ContactLog>();
    Seconds(0.5f);
    // Half a second of steady overlap still counts as one start; a contact repeated per step would
    // fail here.
    EXPECT_EQ(zoneLog.others.size(), c.expected);
    EXPECT_EQ(otherLog.others.size(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerPairs,
                         ::testing::Values(PairCase{"static_static", false, false, false, 0},
                                           PairCase{"kinematic_trigger_static", true, false, false, 1},
                                           PairCase{"static_trigger_dynamic", false, true, false, 1},
                                           PairCase{"static_trigger_kinematic", false, true, true, 1},
                                           PairCase{"both_kinematic", true, true, true, 1}),
                         [](const auto& i) { return std::string(i.param.what); });

TEST_F(PhysicsTest, ReenteringATriggerStartsANewContact) {
    auto& zone = Box("zone", {0, 0, 0}, vec3(2), true);
    auto& log = zone.object().AddComponent<ContactLog>();
    Object& mover = Make("mover", {0, 0, 5});
    mover.AddComponent<SphereCollider>().radius = 0.25f;
    mover.AddComponent<Rigidbody>().isKinematic = true;
    // Outside, in, still in, out, in again: moving from 0 to 0.2 stays inside and adds nothing,
    // which leaves two starts. The steps after each move let the physics see that position before
    // the next replaces it.
    for (float z : {5.0f, 0.0f, 0.2f, 5.0f, 0.0f}) {
        mover.transform().SetPosition({0, 0, z});
        Steps(2);
    }
    EXPECT_EQ(log.others.size(), 2u);
}

// Destroys whatever touches it; the other side must not hear of a contact with a dead object.
struct Killer : Component {
    void OnTriggerEnter(Collider& other) override { Destroy(other.object()); }
};

// Counts contacts into a number that outlives the component.
struct Counter : Component {
    // Must be set before the first contact, since OnTriggerEnter writes through it.
    int* count = nullptr;
    void OnTriggerEnter(Collider&) override { ++*count; }
};

TEST_F(PhysicsTest, ContactsSkipASideDestroyedDuringDelivery) {
    auto& zone = Box("zone", {0, 0, 0}, vec3(2), true);
    // Killer has to be added before Counter: a Counter ahead of it would hear the contact before
    // the victim is destroyed.
    zone.object().AddComponent<Killer>();
    int heard = 0;
    zone.object().AddComponent<Counter>().count = &heard;
    Object& victim = Make("victim", {0, 0, 0});
    victim.AddComponent<SphereCollider>();
    victim.AddComponent<Rigidbody>().useGravity = false;
    int victimHeard = 0;
    victim.AddComponent<Counter>().count = &victimHeard;
    // Turns false once the object is gone, which a plain reference could not tell.
    Ref<Object> alive(victim);
    Steps(1);
    // The zone was created first, so it hears first and destroys the victim before it hears:
    // the zone's later components and the victim are skipped.
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(victimHeard, 0);
    EXPECT_FALSE(alive);
    Steps(2);
    EXPECT_EQ(heard, 0);
}

// Every component of the collider's object hears, and so does the body's object above it.
TEST_F(PhysicsTest, ContactReachesEveryComponentAndTheBodysObject) {
    auto& wall = Box("wall", {0, 0, -5}, {4, 4, 0.2f});
    auto& wallA = wall.object().AddComponent<ContactLog>();
    auto& wallB = wall.object().AddComponent<ContactLog>();
    Object& bullet = Make("bullet", {0, 0, 0});
    auto& rb = bullet.AddComponent<Rigidbody>();
    rb.useGravity = false;
    auto& bodyLog = bullet.AddComponent<ContactLog>();
    // The collider sits on a child with no body of its own, so it moves with the bullet's body and
    // both objects must hear its contact.
    Object& tip = Make("tip", {0, 0, -0.2f}, &bullet.transform());
    auto& shell = tip.AddComponent<SphereCollider>();
    shell.radius = 0.05f;
    shell.isTrigger = true;
    auto& tipLog = tip.AddComponent<ContactLog>();
    rb.SetVelocity({0, 0, -100});
    Seconds(0.2f);
    EXPECT_EQ(wallA.others.size(), 1u);
    EXPECT_EQ(wallB.others.size(), 1u);
    ASSERT_EQ(tipLog.others.size(), 1u);
    EXPECT_EQ(tipLog.others[0].get(), &wall);
    ASSERT_EQ(bodyLog.others.size(), 1u);
    EXPECT_EQ(bodyLog.others[0].get(), &wall);
    ASSERT_EQ(wallA.others.size(), 1u);
    EXPECT_EQ(wallA.others[0].get(), &shell);
}

TEST_F(PhysicsTest, DisabledTriggerReportsNothing) {
    auto& zone = Box("zone", {0, 0, 0}, vec3(2), true);
    auto& log = zone.object().AddComponent<ContactLog>();
    zone.SetEnabled(false);
    Object& mover = Make("mover", {0, 0, 0});
    mover.AddComponent<SphereCollider>();
    mover.AddComponent<Rigidbody>().useGravity = false;
    Steps(5);
    EXPECT_TRUE(log.others.empty());
    zone.SetEnabled(true);
    // Nothing has moved since: enabling a trigger over a body already inside it counts as a start.
    Steps(2);
    EXPECT_EQ(log.others.size(), 1u);
}

}  // namespace
}  // namespace engine::test
