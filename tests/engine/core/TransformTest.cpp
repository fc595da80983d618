#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "tests/engine/core/Recording.h"

namespace engine::testing {
namespace {

void ExpectNear(vec3 a, vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

// Same rotation (q and -q are the same turn).
void ExpectSameRotation(quat a, quat b) {
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-5f);
}

TEST(Math, EulerAnglesApplyZThenXThenYAndReadBackInZeroTo360) {
    // Pitching up first, then turning, leaves forward pointing up; the other order would not.
    ExpectNear(EulerDegrees({90, 90, 0}) * kForward, {0, 1, 0});
    ExpectNear(EulerDegrees({0, 90, 0}) * kForward, {-1, 0, 0});  // a right-handed turn to the left
    ExpectNear(EulerDegrees({0, 0, 90}) * kRight, {0, 1, 0});

    struct Case {
        vec3 in, out;
    };
    const Case cases[] = {{{0, 0, 0}, {0, 0, 0}},
                          {{30, 45, 60}, {30, 45, 60}},
                          {{-10, 370, 5}, {350, 10, 5}},
                          {{10, -90, -170}, {10, 270, 190}},
                          {{89, 200, 300}, {89, 200, 300}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in.x) + "," + ::testing::PrintToString(c.in.y));
        const quat q = EulerDegrees(c.in);
        ExpectNear(ToEulerDegrees(q), c.out, 2e-3f);
        ExpectSameRotation(EulerDegrees(ToEulerDegrees(q)), q);
    }
    // Straight up is a gimbal lock: any reading is fine as long as it is the same rotation.
    const quat up = EulerDegrees({90, 30, 20});
    ExpectSameRotation(EulerDegrees(ToEulerDegrees(up)), up);
}

TEST(Math, LookRotationPointsForwardAlongTheDirectionWithUpKeptUp) {
    for (vec3 dir : {vec3(0, 0, -1), vec3(1, 0, 0), vec3(3, 1, 2), vec3(0, -2, 0.1f), vec3(0, 0, 5)}) {
        const quat q = LookRotation(dir);
        ExpectNear(q * kForward, glm::normalize(dir));
        EXPECT_GE((q * kWorldUp).y, -1e-5f);
        EXPECT_NEAR((q * kRight).y, 0, 1e-5f);  // no roll
    }
    // Straight up or down still gives a proper rotation; a zero direction gives none.
    for (vec3 dir : {vec3(0, 1, 0), vec3(0, -3, 0)})
        ExpectNear(LookRotation(dir) * kForward, glm::normalize(dir));
    ExpectSameRotation(LookRotation(vec3(0)), quat(1, 0, 0, 0));
}

TEST(Math, NlerpTakesTheShorterArcAndClampsT) {
    const quat a = EulerDegrees({0, 0, 0});
    const quat b = -EulerDegrees({0, 90, 0});  // the same turn written the long way round
    ExpectSameRotation(Nlerp(a, b, 0.5f), EulerDegrees({0, 45, 0}));
    ExpectSameRotation(Nlerp(a, b, -1), a);
    ExpectSameRotation(Nlerp(a, b, 2), b);
    EXPECT_NEAR(glm::length(Nlerp(a, EulerDegrees({0, 170, 0}), 0.3f)), 1.0f, 1e-6f);
}

TEST(Transform, WorldPlacementFollowsTheParentChain) {
    CoreWorld cw;
    Object& parent = Object::Create("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    Object& child = Object::Create("Child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, -1});  // one unit ahead of the parent, scaled by 2
    ExpectNear(child.transform().position(), {8, 0, 0});
    ExpectNear(child.transform().forward(), {-1, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
    ExpectNear(child.transform().InverseTransformPoint(child.transform().position()), {0, 0, 0});

    // Setting world values writes the matching local ones; moving the parent moves the child.
    child.transform().SetPosition({10, 4, 0});
    ExpectNear(child.transform().localPosition(), {0, 2, 0});
    child.transform().SetRotation(EulerDegrees({0, 0, 0}));
    ExpectSameRotation(child.transform().localRotation(), EulerDegrees({0, -90, 0}));
    parent.transform().SetLocalPosition({0, 0, 0});
    ExpectNear(child.transform().position(), {0, 4, 0});
    child.transform().LookAt({0, 4, -10});
    ExpectNear(child.transform().forward(), {0, 0, -1});
}

TEST(Transform, RotateAndTranslateInOwnOrWorldSpaceUnderATurnedParent) {
    CoreWorld cw;
    Object& parent = Object::Create("Parent");
    parent.transform().SetLocalEulerAngles({0, 90, 0});  // parent's forward is world -X
    Object& child = Object::Create("Child", &parent.transform());
    child.transform().SetLocalEulerAngles({0, 0, 90});  // rolled, so own and world axes differ
    Transform& t = child.transform();
    const quat start = t.rotation();

    // Own space turns after the current rotation, world space before it.
    t.Rotate(vec3(30, 0, 0), Space::Self);
    ExpectSameRotation(t.rotation(), start * EulerDegrees({30, 0, 0}));
    t.SetRotation(start);
    t.Rotate(vec3(30, 0, 0), Space::World);
    ExpectSameRotation(t.rotation(), EulerDegrees({30, 0, 0}) * start);

    // Axis-angle: a turn about own up keeps own up; about world up keeps world up fixed.
    t.SetRotation(start);
    const vec3 ownUp = t.up();
    t.Rotate(kWorldUp, 45, Space::Self);
    ExpectNear(t.up(), ownUp);
    ExpectSameRotation(t.rotation(), start * glm::angleAxis(glm::radians(45.0f), kWorldUp));
    t.SetRotation(start);
    t.Rotate(kWorldUp, 90, Space::World);
    ExpectSameRotation(t.rotation(), glm::angleAxis(glm::radians(90.0f), kWorldUp) * start);
    const quat before = t.rotation();
    t.Rotate(vec3(0), 90, Space::World);  // no axis: no turn, no NaN
    ExpectSameRotation(t.rotation(), before);

    // Translate: own space follows the object's axes (not its scale), world space does not.
    parent.transform().SetLocalScale({3, 3, 3});
    t.SetPosition({0, 0, 0});
    t.SetRotation(EulerDegrees({0, 90, 0}));
    t.Translate({0, 0, -2}, Space::Self);
    ExpectNear(t.position(), {-2, 0, 0});
    t.Translate({0, 0, -2}, Space::World);
    ExpectNear(t.position(), {-2, 0, -2});
}

TEST(Transform, ReparentingKeepsWorldPlacementOrLocalValuesAsAsked) {
    CoreWorld cw;
    Object& a = Object::Create("A");
    a.transform().SetLocalPosition({5, 0, 0});
    a.transform().SetLocalEulerAngles({0, 90, 0});
    Object& b = Object::Create("B");
    b.transform().SetLocalPosition({1, 2, 3});

    b.transform().SetParent(&a.transform());  // keeps where it is in the world
    ExpectNear(b.transform().position(), {1, 2, 3});
    ExpectSameRotation(b.transform().rotation(), quat(1, 0, 0, 0));
    b.transform().SetParent(nullptr, false);  // keeps its local values
    ExpectNear(b.transform().position(), b.transform().localPosition());
    const vec3 local = b.transform().localPosition();
    b.transform().SetParent(&a.transform(), false);
    ExpectNear(b.transform().localPosition(), local);
    ExpectNear(b.transform().position(), a.transform().TransformPoint(local));
}

TEST(Transform, ReparentingCarriesSceneAndActivity) {
    CoreWorld cw;
    Scene& other = cw.world.CreateScene("Other");
    Object& sleeping = cw.world.NewObject("Sleeping", &other);
    sleeping.SetActive(false);
    Recorder& r = Recorded("Mover");
    Recorded("Rider", &r.transform());
    TakeJournal();
    r.transform().SetParent(&sleeping.transform());
    EXPECT_EQ(TakeJournal(), (Lines{"Mover.Disable", "Rider.Disable"}));
    EXPECT_EQ(r.object().scene(), &other);
    EXPECT_EQ(r.transform().GetChild(0)->object().scene(), &other);
    r.transform().SetParent(nullptr);
    EXPECT_EQ(TakeJournal(), (Lines{"Mover.Enable", "Rider.Enable"}));
    EXPECT_EQ(r.object().scene(), &other);  // a root stays in the scene it was moved to
}

TEST(Transform, FindAndSiblingOrder) {
    CoreWorld cw;
    Object& body = Object::Create("Body");
    Object& head = Object::Create("Head", &body.transform());
    Object& eye = Object::Create("Eye", &head.transform());
    Object& arm = Object::Create("Arm", &body.transform());
    EXPECT_EQ(body.transform().Find("Head/Eye"), &eye.transform());
    EXPECT_EQ(body.transform().Find("Arm"), &arm.transform());
    EXPECT_EQ(body.transform().Find("Head/Nose"), nullptr);
    EXPECT_EQ(body.transform().Find("Eye"), nullptr);  // children only, not any depth
    arm.transform().SetSiblingIndex(0);
    EXPECT_EQ(body.transform().GetChild(0), &arm.transform());
    EXPECT_EQ(body.transform().GetChild(1), &head.transform());
    EXPECT_TRUE(eye.transform().IsChildOf(body.transform()));
    EXPECT_FALSE(body.transform().IsChildOf(eye.transform()));
    EXPECT_EQ(eye.transform().root(), &body.transform());
}

TEST(Random, TheSameSeedGivesTheSameSequenceWithinItsBounds) {
    auto draw = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<float> out;
        for (int i = 0; i < 200; ++i) {
            const int n = Random::Range(3, 7);
            EXPECT_GE(n, 3);
            EXPECT_LT(n, 7);
            const float f = Random::Range(-1.0f, 1.0f);
            EXPECT_GE(f, -1.0f);
            EXPECT_LE(f, 1.0f);
            out.push_back(static_cast<float>(n) + f);
        }
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

}  // namespace
}  // namespace engine::testing
