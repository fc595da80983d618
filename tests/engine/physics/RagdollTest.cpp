#include <cmath>

#include "PhysicsFixture.h"
#include "RagdollBuilder.h"

namespace engine::test {
namespace {

bool Finite(vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct DropCase {
    const char* what;
    vec3 push;  // impulse on the chest as the parts go limp
    vec3 tilt;  // Euler degrees of the pelvis before the drop
};

class RagdollDrop : public PhysicsTest, public ::testing::WithParamInterface<DropCase> {};

// Frozen (kinematic) parts go limp, take a shove and fall: within 3 s of game time every part is
// still and stays still, above the floor, finite, and the joints held the parts together.
TEST_P(RagdollDrop, ComesToRestWithin3Seconds) {
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<Rigidbody*> parts = BuildRagdoll({0, 1.6f, 0}, true);
    parts[0]->transform().SetEulerAngles(GetParam().tilt);
    Steps(5);
    std::vector<vec3> pivotInParent(parts.size());
    for (size_t i = 1; i < parts.size(); ++i)
        pivotInParent[i] = parts[i]->GetComponent<Joint>()->otherBody()->transform().InverseTransformPoint(
            parts[i]->transform().position());
    for (Rigidbody* rb : parts)
        rb->isKinematic = false;
    parts[2]->AddForce(GetParam().push, ForceMode::Impulse);

    Seconds(3);
    std::vector<vec3> at3s;
    for (Rigidbody* rb : parts)
        at3s.push_back(rb->transform().position());
    std::vector<float> speeds, spins;
    for (Rigidbody* rb : parts) {
        speeds.push_back(glm::length(rb->velocity()));
        spins.push_back(glm::length(rb->angularVelocity()));
    }
    // At rest means it stays so: a further second must not move it (no jitter, no slow creep).
    Seconds(1);
    for (size_t i = 0; i < parts.size(); ++i) {
        Rigidbody& rb = *parts[i];
        const std::string& name = rb.object().name();
        vec3 p = rb.transform().position();
        ASSERT_TRUE(Finite(p) && Finite(rb.velocity()) && Finite(rb.angularVelocity())) << name;
        vec3 lo, hi;
        rb.GetComponent<Collider>()->GetBounds(lo, hi);
        EXPECT_GT(lo.y, -0.02f) << name << " sank into the floor";
        EXPECT_LT(speeds[i], 0.05f) << name << " still moving at 3 s";
        EXPECT_LT(spins[i], 0.2f) << name << " still turning at 3 s";
        EXPECT_LT(glm::length(p - at3s[i]), 0.005f) << name << " moved after coming to rest";
        if (i > 0) {
            Joint* j = rb.GetComponent<Joint>();
            ASSERT_TRUE(j && j->isConnected()) << name;
            // The joint sits at this part's pivot; it must stay glued to the same spot on the parent.
            vec3 expected = j->otherBody()->transform().TransformPoint(pivotInParent[i]);
            EXPECT_LT(glm::length(p - expected), 0.05f) << name << " came apart from its parent";
        }
    }
    EXPECT_LT(glm::length(parts[0]->transform().position()), 6.0f) << "the drop should not launch the body";
}

INSTANTIATE_TEST_SUITE_P(Physics, RagdollDrop,
                         ::testing::Values(DropCase{"lying", {0, 0, 0}, {90, 0, 0}},
                                           DropCase{"tilted", {0, 0, 0}, {0, 0, 35}},
                                           DropCase{"shoved", {30, 15, -10}, {0, 0, 0}},
                                           DropCase{"knocked", {45, 30, 20}, {0, 0, 10}}),
                         [](const auto& i) { return std::string(i.param.what); });

TEST_F(PhysicsTest, JointsConnectOnlyOnceBothPartsAreInTheSimulation) {
    Object& parent = Make("parent", {0, 5, 0});
    parent.AddComponent<SphereCollider>();
    auto& parentRb = parent.AddComponent<Rigidbody>();
    parentRb.isKinematic = true;
    Object& child = Make("child", {0, 4, 0}, &parent.transform());
    child.AddComponent<SphereCollider>().radius = 0.2f;
    auto& joint = child.AddComponent<Joint>();
    Steps(1);
    EXPECT_FALSE(joint.isConnected()) << "no body on the child yet";
    auto& childRb = child.AddComponent<Rigidbody>();
    Steps(1);
    EXPECT_TRUE(joint.isConnected());
    EXPECT_EQ(joint.otherBody(), &parentRb);
    Seconds(1);
    // Hanging from a kinematic anchor: it swings but keeps its distance.
    EXPECT_NEAR(glm::length(child.transform().position() - vec3(0, 5, 0)), 1, 0.05f);
    childRb.SetEnabled(false);
    EXPECT_FALSE(joint.isConnected());
}

}  // namespace
}  // namespace engine::test
