#include <cmath>

#include "tests/engine/animation/AnimationTestSupport.h"

namespace animtest {
namespace {

TEST_F(AnimationTest, CrossfadeBlendsTransformsOverTheTransitionDuration) {
    Animator& a = MakeAnimator("animation/pose.json", "Rig", {"Arm"});
    Transform& arm = *a.transform().Find("Arm");
    Step(0.25f);
    EXPECT_FLOAT_EQ(arm.localPosition().x, 0.0f);
    a.SetTrigger("fade");  // Left (x 0) -> Right (x 10) over 0.5 s
    Step(0.25f);
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.IsInState(0, "Left"));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Right"));
    Step(0.25f);
    EXPECT_NEAR(arm.localPosition().x, 5.0f, 1e-4f);
    Step(0.25f);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.IsInState(0, "Right"));
    EXPECT_NEAR(arm.localPosition().x, 10.0f, 1e-4f);
}

TEST_F(AnimationTest, LinearAndConstantCurvesSampleBetweenKeys) {
    Animator& a = MakeAnimator("animation/pose.json", "Rig", {"Arm"});
    Transform& arm = *a.transform().Find("Arm");
    a.Play("Move", 0, 0.25f);
    Step(0.125f);  // 0.375: linear x, rotation still at its first constant key
    EXPECT_NEAR(arm.localPosition().x, 3.75f, 1e-4f);
    EXPECT_NEAR(glm::length(arm.localRotation() * kForward - kForward), 0.0f, 1e-4f);
    Step(0.25f);  // 0.625: rotation jumped to 90 degrees about y
    EXPECT_NEAR(arm.localPosition().x, 6.25f, 1e-4f);
    vec3 f = arm.localRotation() * kForward;
    EXPECT_NEAR(f.x, -1.0f, 1e-4f);
    EXPECT_NEAR(f.z, 0.0f, 1e-4f);
}

struct WeightCase {
    float weight;
    vec2 expected;  // Arm x, y with the base at (0, 0) and the override layer at (20, 4)
};
void PrintTo(const WeightCase& c, std::ostream* os) {
    *os << "weight " << c.weight;
}

class LayerWeights : public AnimationTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(LayerWeights, OverrideLayerBlendsOverTheBaseByItsWeight) {
    Animator& a = MakeAnimator("animation/pose.json", "Rig", {"Arm"});
    a.SetLayerWeight(a.GetLayerIndex("Over"), GetParam().weight);
    Step(0.1f, 3);  // repeated frames must not drift toward the override
    vec3 p = a.transform().Find("Arm")->localPosition();
    EXPECT_NEAR(p.x, GetParam().expected.x, 1e-4f);
    EXPECT_NEAR(p.y, GetParam().expected.y, 1e-4f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Weights, LayerWeights,
                         ::testing::Values(WeightCase{0, {0, 0}}, WeightCase{0.5f, {10, 2}},
                                           WeightCase{1, {20, 4}}, WeightCase{3, {20, 4}}));

TEST_F(AnimationTest, ClipDrivesComponentFieldsEnabledFlagsAndObjectActivity) {
    Animator& a = MakeAnimator("animation/fade_ctl.json", "Panel", {"Child"});
    Recorder& r = a.object().AddComponent<Recorder>();
    Object& child = a.transform().Find("Child")->object();
    Step(0.25f);
    EXPECT_NEAR(r.opacity, 0.25f, 1e-5f);
    EXPECT_NEAR(r.tint.a, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(r.tint.r, 1.0f);  // unanimated colour channels keep their value
    EXPECT_FALSE(r.flag);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_TRUE(r.enabled());
    Step(0.5f);
    EXPECT_NEAR(r.opacity, 0.75f, 1e-5f);
    EXPECT_TRUE(r.flag);
    EXPECT_FALSE(child.activeSelf());
    EXPECT_FALSE(r.enabled());
    Step(1.0f);
    EXPECT_FLOAT_EQ(r.opacity, 1.0f);  // a one-shot clip holds its last frame
}

TEST_F(AnimationTest, MissingCurvePathsAreSkippedWithOneWarning) {
    Animator& a = MakeAnimator("animation/pose.json", "Rig");  // no Arm child
    Step(0.1f);
    Animator& b = MakeAnimator("animation/pose.json", "Rig");
    Step(0.1f);
    EXPECT_EQ(a.transform().localPosition(), vec3(0));
    EXPECT_EQ(b.transform().localPosition(), vec3(0));
    size_t warnings = 0;
    for (auto& l : logged)
        warnings += l.find("arm_left.json: /curves/0") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
}

struct LookCase {
    float weight;
    vec3 forward;  // the head's world forward after the pass; the target lies along +x
};
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << "weight " << c.weight;
}

class LookAt : public AnimationTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookAt, TurnsTheHeadTowardTheTargetByTheWeight) {
    Animator& a = MakeAnimator("animation/look.json", "Enemy", {"Body/Head"});
    Transform& head = *a.transform().Find("Body/Head");
    head.SetLocalPosition({0, 1.5f, 0});
    Looker& l = a.object().AddComponent<Looker>();
    l.target = {10, 1.5f, 0};
    l.weight = GetParam().weight;
    Step(0.1f, 3);  // the turn is redone from the animated pose each frame, never stacked
    vec3 f = head.forward();
    EXPECT_NEAR(f.x, GetParam().forward.x, 1e-4f);
    EXPECT_NEAR(f.y, GetParam().forward.y, 1e-4f);
    EXPECT_NEAR(f.z, GetParam().forward.z, 1e-4f);
    EXPECT_NEAR(glm::length(head.position() - vec3(0, 1.5f, 0)), 0.0f, 1e-5f);
    // Base asks with its head bone, Hands asks without one, NoIK never asks.
    EXPECT_EQ(l.layers, (std::vector<int>{0, 1, 0, 1, 0, 1}));
}

const float kHalf = std::sqrt(0.5f);
INSTANTIATE_TEST_SUITE_P(Weights, LookAt,
                         ::testing::Values(LookCase{0, {0, 0, -1}}, LookCase{0.5f, {kHalf, 0, -kHalf}},
                                           LookCase{1, {1, 0, 0}}, LookCase{1.7f, {1, 0, 0}}));

TEST_F(AnimationTest, LookAtStopsWhenItsWeightIsNoLongerSetAndWhenTheAnimatorIsDisabled) {
    Animator& a = MakeAnimator("animation/look.json", "Enemy", {"Body/Head"});
    Transform& head = *a.transform().Find("Body/Head");
    Looker& l = a.object().AddComponent<Looker>();
    l.target = {10, 0, 0};
    l.weight = 1;
    Step(0.1f);
    EXPECT_NEAR(head.forward().x, 1.0f, 1e-4f);
    l.SetEnabled(false);  // nobody sets the look-at: the head returns to its pose
    Step(0.1f);
    EXPECT_NEAR(head.forward().z, -1.0f, 1e-4f);
    l.SetEnabled(true);
    Step(0.1f);
    a.SetEnabled(false);
    l.target = {-10, 0, 0};
    Step(0.1f);
    EXPECT_NEAR(head.forward().x, 1.0f, 1e-4f);  // frozen where it was
    EXPECT_EQ(l.layers.size(), 4u);
}

}  // namespace
}  // namespace animtest
