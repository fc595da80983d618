/*
 * Drives the controller in transitions.json through its parameters and Play, then checks the state
 * it lands in. The table test opens one transition at a time with the int "case", changes at most
 * one other parameter and takes a single step. The remaining tests cover how long a trigger lives,
 * exit time, the any-state transition, entry behaviours, parameter access, and how deactivating
 * differs from disabling. Transitions are taken inside Step, so a changed parameter shows in the
 * state only after one.
 */
#include <functional>

#include "tests/engine/animation/AnimationTestSupport.h"

namespace animtest {
namespace {

struct TransitionCase {
    const char* what;
    int caseId;  // gates the Idle -> <state> transition under test
    // Null leaves the parameters at the controller's defaults; otherwise it runs after "case" is
    // set and before the step.
    std::function<void(Animator&)> set;
    const char* expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TransitionCase for a failing row to print its name.
void PrintTo(const TransitionCase& c, std::ostream* os) {
    *os << c.what;
}

class AnimatorTransitions : public AnimationTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(AnimatorTransitions, FireOnlyWhenTheirConditionHolds) {
    const TransitionCase& c = GetParam();
    Animator& a = MakeAnimator("animation/transitions.json");
    Step(0.1f);
    // Stops here if the start state is wrong, as the rows expecting "Idle" would otherwise prove
    // nothing.
    ASSERT_TRUE(a.IsInState(0, "Idle"));
    a.SetInt("case", c.caseId);
    if (c.set) c.set(a);
    Step(0.1f);
    // While a blend runs, the current state is still the one being left, so the name matches only
    // if the transition also finished within this one step.
    EXPECT_EQ(a.GetCurrentStateName(0), c.expected) << c.what;
}

// Rows pair a condition that holds with one that just fails. The int i defaults to 5, so "greater"
// fires at 6, "less" at 4, and neither at the untouched 5; f is tried at 0.51 and 0.49 in the same
// way. The last row keeps case at 0 because the "hit" transition is not gated by it.
INSTANTIATE_TEST_SUITE_P(
    EachCondition, AnimatorTransitions,
    ::testing::Values(
        TransitionCase{"bool true", 1, [](Animator& a) { a.SetBool("b", true); }, "BoolTrue"},
        TransitionCase{"bool true, unset", 1, nullptr, "Idle"},
        TransitionCase{"bool false", 2, nullptr, "BoolFalse"},
        TransitionCase{"bool false, set", 2, [](Animator& a) { a.SetBool("b", true); }, "Idle"},
        TransitionCase{"int equals", 3, nullptr, "IntEquals"},
        TransitionCase{"int equals, other", 3, [](Animator& a) { a.SetInt("i", 4); }, "Idle"},
        TransitionCase{"int not equal", 4, [](Animator& a) { a.SetInt("i", 4); }, "IntNotEqual"},
        TransitionCase{"int not equal, same", 4, nullptr, "Idle"},
        TransitionCase{"int greater", 5, [](Animator& a) { a.SetInt("i", 6); }, "IntGreater"},
        TransitionCase{"int greater, equal", 5, nullptr, "Idle"},
        TransitionCase{"int less", 6, [](Animator& a) { a.SetInt("i", 4); }, "IntLess"},
        TransitionCase{"int less, equal", 6, nullptr, "Idle"},
        TransitionCase{"float greater", 7, [](Animator& a) { a.SetFloat("f", 0.51f); }, "FloatGreater"},
        TransitionCase{"float greater, equal", 7, nullptr, "Idle"},
        TransitionCase{"float less", 8, [](Animator& a) { a.SetFloat("f", 0.49f); }, "FloatLess"},
        TransitionCase{"float less, equal", 8, nullptr, "Idle"},
        TransitionCase{"trigger", 9, [](Animator& a) { a.SetTrigger("t"); }, "Triggered"},
        TransitionCase{"trigger by id", 9, [](Animator& a) { a.SetTrigger(Animator::StringToHash("t")); },
                       "Triggered"},
        TransitionCase{"trigger, reset", 9,
                       [](Animator& a) {
                           a.SetTrigger("t");
                           a.ResetTrigger("t");
                       },
                       "Idle"},
        TransitionCase{"any state", 0, [](Animator& a) { a.SetTrigger("hit"); }, "Hit"}));

TEST_F(AnimationTest, TriggerStaysSetUntilATransitionConsumesIt) {
    Animator& a = MakeAnimator("animation/transitions.json");
    a.SetTrigger("t");  // no transition tests "t" while case is 0
    Step(0.1f, 3);
    EXPECT_TRUE(a.IsInState(0, "Idle"));
    // GetBool on a trigger tells whether it is still pending.
    EXPECT_TRUE(a.GetBool("t"));
    a.SetInt("case", 9);
    Step(0.1f);
    EXPECT_TRUE(a.IsInState(0, "Triggered"));
    EXPECT_FALSE(a.GetBool("t"));
}

TEST_F(AnimationTest, ExitTimeWaitsForTheNormalisedTime) {
    Animator& a = MakeAnimator("animation/transitions.json");
    a.Play("Timed");
    Step(0.25f);
    EXPECT_TRUE(a.IsInState(0, "Timed"));
    // A step of 0.25 s gives a normalised time of 0.25, so the state lasts one second. Quarters
    // are exact in binary, so the check at 0.5 does not hang on rounding.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    Step(0.25f);  // reaches 0.5 exactly
    EXPECT_TRUE(a.IsInState(0, "AfterExit"));
}

TEST_F(AnimationTest, AnyStateTransitionLeavesEveryStateAndReentersItselfOnlyOncePerTrigger) {
    Animator& a = MakeAnimator("animation/transitions.json");
    a.Play("Timed");
    a.SetTrigger("hit");
    Step(0.1f);
    EXPECT_TRUE(a.IsInState(0, "Hit"));
    Step(0.1f, 2);
    a.SetTrigger("hit");
    // The first of these frames re-enters Hit at time 0 and the next two add 0.1 each, giving 0.2.
    // With no restart the time would be well past that, and with a restart in every frame it would
    // be 0.
    Step(0.1f, 3);
    EXPECT_TRUE(a.IsInState(0, "Hit"));
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f,
                1e-5f);  // restarted once, 2 frames ago
    std::vector<std::string> hits;
    for (auto& e : EnterLog::entries())
        if (e.find(":hit") != std::string::npos) hits.push_back(e);
    // The filter matches the lower-case tag, not the state name, and so drops entries of other
    // states and of the upper layer.
    EXPECT_EQ(hits, (std::vector<std::string>{"Rig:Hit:0:hit", "Rig:Hit:0:hit"}));
}

TEST_F(AnimationTest, BehaviourOnEnterGetsTheAnimatorTheStateAndTheLayer) {
    Animator& a = MakeAnimator("animation/transitions.json", "Guard");
    Step(0.1f);
    EXPECT_EQ(EnterLog::entries(), (std::vector<std::string>{"Guard:Idle:0:idle", "Guard:Rest:1:upper"}));
    a.Play("Hit", 0);
    EXPECT_EQ(EnterLog::entries().size(), 2u);  // entries run in the animation update, not inside Play
    Step(0.1f);
    EXPECT_EQ(EnterLog::entries().back(), "Guard:Hit:0:hit");
    a.Play("Idle");
    Step(0.1f);
    EXPECT_EQ(EnterLog::entries().back(), "Guard:Idle:0:idle");
}

TEST_F(AnimationTest, ParametersReadBackByNameAndIdAndUnknownOnesWarnOnce) {
    Animator& a = MakeAnimator("animation/transitions.json");
    EXPECT_EQ(a.GetInt("i"), 5);  // the controller's default
    a.SetInt(Animator::StringToHash("i"), 7);
    a.SetFloat("f", 1.5f);
    a.SetBool("b", true);
    EXPECT_EQ(a.GetInt("i"), 7);
    EXPECT_FLOAT_EQ(a.GetFloat(Animator::StringToHash("f")), 1.5f);
    EXPECT_TRUE(a.GetBool("b"));
    // Drops earlier messages so that the count below covers just the next three calls.
    logged.clear();
    a.SetFloat("nope", 1);
    a.SetFloat("nope", 2);
    a.SetFloat("i", 3);  // an int parameter
    EXPECT_EQ(a.GetInt("i"), 7);
    // Two messages for three calls: the second write to "nope" is silent, and the float write to i
    // is refused with its own warning.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("'nope'"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("int parameter"), std::string::npos) << logged[1];
}

TEST_F(AnimationTest, DeactivatingTheObjectRestartsAtTheDefaultsButDisablingTheAnimatorFreezes) {
    Animator& a = MakeAnimator("animation/transitions.json");
    a.SetBool("b", true);
    a.Play("Timed");
    Step(0.1f);
    a.SetEnabled(false);
    // Running on, these 0.5 s would carry Timed from 0.1 past its exit at 0.5, so still being in
    // Timed shows that time stood still.
    Step(0.1f, 5);
    a.SetEnabled(true);
    EXPECT_TRUE(a.IsInState(0, "Timed"));
    EXPECT_TRUE(a.GetBool("b"));
    // The reset needs no Step: state and parameters are back at their defaults as soon as the
    // object is active again.
    a.object().SetActive(false);
    a.object().SetActive(true);
    EXPECT_TRUE(a.IsInState(0, "Idle"));
    EXPECT_FALSE(a.GetBool("b"));
}

}  // namespace
}  // namespace animtest
