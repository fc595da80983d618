/*
 * Gives small JSON documents to the controller and clip loaders and checks that a faulty one
 * yields null and an error that starts with the file name and the path of the faulty entry. Two
 * tables, one per loader, share the row type BadContent. The last two tests go through the asset
 * registry: one plays a clip whose fault shows only once it meets an object's components, the
 * other loads a good controller together with its clips.
 */
#include "tests/engine/animation/AnimationTestSupport.h"

namespace animtest {
namespace {

// The members are bare pointers, so what they point to must outlive the tests: string literals, or
// the text of the namespace-level strings below.
struct BadContent {
    const char* what;
    const char* doc;
    // Compared as a prefix, so a row may stop early, as "a transition needs" does, and leave the
    // rest of the wording free.
    const char* pathAndMessage;  // expected after "bad.json: "
};
void PrintTo(const BadContent& c, std::ostream* os) {
    *os << c.what;
}

// Throws on malformed JSON, so the documents must be well formed and wrong in content alone.
json Parse(const char* text) {
    return json::parse(text);
}

// One parameter of each of three kinds. The faulty controllers use "go" where a condition has to
// be valid and "n" where the kind matters.
const char* kParams = R"("parameters": [ { "name": "b", "type": "bool" }, { "name": "n", "type": "int" },
                                          { "name": "go", "type": "trigger" } ])";

// Takes the members of a layer without its braces and makes it the sole layer, which is why the
// expected paths of these documents begin with /layers/0.
std::string Controller(const std::string& layerBody) {
    return std::string(R"({ "type": "AnimatorController", )") + kParams +
           R"(, "layers": [ { "name": "Base", )" + layerBody + " } ] }";
}

// AnimationTest is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class BadControllers : public AnimationTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadControllers, AreOneErrorNamingTheFileAndTheEntry) {
    const BadContent& c = GetParam();
    std::string err;
    auto ctl = AnimatorController::FromJson(Parse(c.doc), "bad.json", err);
    EXPECT_EQ(ctl, nullptr) << c.what;
    // rfind with position 0 is a prefix test: it gives 0 on a match at the start and npos
    // otherwise.
    EXPECT_EQ(err.rfind(std::string("bad.json: ") + c.pathAndMessage, 0), 0u) << c.what << "\n got: " << err;
}

// "Run" is well formed but names no state in the list, which holds just "Idle".
const std::string kMissingDefault = Controller(R"("defaultState": "Run", "states": [ { "name": "Idle" } ])");
// The source state and the trigger both exist, so the target is the one fault.
const std::string kToNowhere = Controller(
    R"("states": [ { "name": "Idle" } ], "transitions": [ { "from": "Idle", "to": "Jump", "conditions": [ { "parameter": "go" } ] } ])");
const std::string kFromNowhere = Controller(
    R"("states": [ { "name": "Idle" } ], "transitions": [ { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "go" } ] } ])");
// The first condition is valid, so the error has to carry index 1 and not simply point at the
// first entry.
const std::string kUnknownParameter = Controller(
    R"("states": [ { "name": "Idle" }, { "name": "Run" } ], "transitions": [ { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "go" }, { "parameter": "speed", "mode": "greater", "value": 1 } ] } ])");
// "any" is not in the list of states, yet the expected error is about the mode: "true" does not
// suit the int parameter "n".
const std::string kWrongMode = Controller(
    R"("states": [ { "name": "Idle" } ], "transitions": [ { "from": "any", "to": "Idle", "conditions": [ { "parameter": "n", "mode": "true" } ] } ])");
// Both states exist; the fault is that nothing, neither a condition nor an exit time, says when to
// leave "Idle".
const std::string kNoCondition = Controller(
    R"("states": [ { "name": "Idle" }, { "name": "Run" } ], "transitions": [ { "from": "Idle", "to": "Run" } ])");
// A clip that cannot be loaded fails the whole controller at load time instead of leaving a state
// without motion.
const std::string kBadClip =
    Controller(R"("states": [ { "name": "Idle", "clip": "animation/missing.json" } ])");
const std::string kBadBehaviour =
    Controller(R"("states": [ { "name": "Idle", "behaviours": [ { "type": "NoSuchBehaviour" } ] } ])");
// The behaviour type is accepted here, so the path must go one step deeper than in the case above,
// to the field "volume".
const std::string kBadBehaviourField = Controller(
    R"("states": [ { "name": "Idle", "behaviours": [ { "type": "AnimTestEnterLog", "volume": 1 } ] } ])");

// The last row expects a path alone and leaves the message open.
INSTANTIATE_TEST_SUITE_P(
    Controllers, BadControllers,
    ::testing::Values(BadContent{"missing default state", kMissingDefault.c_str(),
                                 "/layers/0/defaultState: no state 'Run'"},
                      BadContent{"transition to nowhere", kToNowhere.c_str(),
                                 "/layers/0/transitions/0/to: no state 'Jump'"},
                      BadContent{"transition from nowhere", kFromNowhere.c_str(),
                                 "/layers/0/transitions/0/from: no state 'Walk'"},
                      BadContent{"unknown parameter", kUnknownParameter.c_str(),
                                 "/layers/0/transitions/0/conditions/1/parameter: unknown parameter 'speed'"},
                      BadContent{"mode of another kind", kWrongMode.c_str(),
                                 "/layers/0/transitions/0/conditions/0/mode: 'n' is an int"},
                      BadContent{"no condition, no exit time", kNoCondition.c_str(),
                                 "/layers/0/transitions/0: a transition needs"},
                      BadContent{"clip that does not load", kBadClip.c_str(),
                                 "/layers/0/states/0/clip: cannot load clip 'animation/missing.json'"},
                      BadContent{
                          "unknown behaviour", kBadBehaviour.c_str(),
                          "/layers/0/states/0/behaviours/0/type: unknown state behaviour 'NoSuchBehaviour'"},
                      BadContent{"unknown behaviour field", kBadBehaviourField.c_str(),
                                 "/layers/0/states/0/behaviours/0/volume"}));

// A fixture of its own, so that the clip rows run against the clip loader and not the controller
// loader.
class BadClips : public AnimationTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadClips, AreOneErrorNamingTheFileAndTheEntry) {
    const BadContent& c = GetParam();
    std::string err;
    auto clip = AnimationClip::FromJson(Parse(c.doc), "bad.json", err);
    EXPECT_EQ(clip, nullptr) << c.what;
    EXPECT_EQ(err.rfind(std::string("bad.json: ") + c.pathAndMessage, 0), 0u) << c.what << "\n got: " << err;
}

// Where a document holds a good entry before the bad one, the index shows which was blamed: the
// unknown property is curve 1, and of the keys at 0.5 and 0.2 the second is named, as the one that
// goes back in time.
INSTANTIATE_TEST_SUITE_P(
    Clips, BadClips,
    ::testing::Values(
        BadContent{"unknown property",
                   R"({ "length": 1, "curves": [ { "property": "localPosition.x", "keys": [[0, 1]] },
                                                { "property": "position.x", "keys": [[0, 1]] } ] })",
                   "/curves/1/property: unknown property 'position.x'"},
        BadContent{"transform property without a channel",
                   R"({ "length": 1, "curves": [ { "property": "localScale", "keys": [[0, 1]] } ] })",
                   "/curves/0/property: 'localScale' needs a channel"},
        BadContent{
            "unknown component",
            R"({ "length": 1, "curves": [ { "component": "Nope", "property": "alpha", "keys": [[0, 1]] } ] })",
            "/curves/0/component: unknown component type 'Nope'"},
        BadContent{
            "unknown field",
            R"({ "length": 1, "curves": [ { "component": "AnimTestRecorder", "property": "alpha", "keys": [[0, 1]] } ] })",
            "/curves/0/property: AnimTestRecorder has no field 'alpha'"},
        BadContent{
            "colour without a channel",
            R"({ "length": 1, "curves": [ { "component": "AnimTestRecorder", "property": "tint", "keys": [[0, 1]] } ] })",
            "/curves/0/property: 'tint' is a colour"},
        BadContent{"keys out of order",
                   R"({ "length": 1, "curves": [ { "property": "active", "keys": [[0.5, 1], [0.2, 0]] } ] })",
                   "/curves/0/keys/1: key times must not decrease"},
        BadContent{"event past the end",
                   R"({ "length": 1, "events": [ { "time": 1.5, "function": "Hit" } ] })",
                   "/events/0/time: outside the clip"},
        BadContent{
            "event with two arguments",
            R"({ "length": 1, "events": [ { "time": 0.5, "function": "Count", "int": 1, "float": 2 } ] })",
            "/events/0: an event takes at most one"},
        BadContent{"no length", R"({ "loop": true })", "/length: missing"}));

TEST_F(AnimationTest, EventNamingNoActionIsOneErrorAtBindNamingTheClipAndTheEvent) {
    std::string err;
    // Loading succeeds although nothing may answer to "Explode": a clip does not know which object
    // will play it, so action names can be checked only when an animator binds it.
    auto clip = AnimationClip::FromJson(Parse(R"({ "length": 1, "loop": true, "events": [
        { "time": 0.1, "function": "Hit" }, { "time": 0.2, "function": "Explode" } ] })"),
                                        "animation/inline_bad_event.json", err);
    ASSERT_TRUE(clip) << err;
    // Registered under the path that the controller below names, so that its clip reference
    // resolves to this object. It must come before the controller is parsed.
    Assets::Add("animation/inline_bad_event.json", std::move(clip));
    auto ctl = AnimatorController::FromJson(
        Parse(
            R"({ "layers": [ { "states": [ { "name": "A", "clip": "animation/inline_bad_event.json" } ] } ] })"),
        "animation/inline_ctl.json", err);
    ASSERT_TRUE(ctl) << err;
    // Add takes over the controller and leaves ctl empty, so the pointer it returns is the one to
    // use from here on.
    AnimatorController* c =
        static_cast<AnimatorController*>(Assets::Add("animation/inline_ctl.json", std::move(ctl)));
    // Two objects play the same clip, to show that the error is not repeated for the second.
    for (int i = 0; i < 2; ++i) {
        Object& o = Object::Create("Door");
        Recorder& r = o.AddComponent<Recorder>();
        o.AddComponent<Animator>().controller = c;
        // Two steps of 0.5 s cover the 1 s clip once. The first passes 0.1 and 0.2, and the second
        // ends at the wrap, before "Hit" comes round again.
        Step(0.5f, 2);
        EXPECT_EQ(r.log, (std::vector<std::string>{"Hit"}));  // the good event still plays
    }
    // Must stop the test on failure, since the next check reads the first entry.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0],
              "animation/inline_bad_event.json: /events/1/function: no component on 'Door' has an action "
              "'Explode'");
}

TEST_F(AnimationTest, ControllerLoadsThroughTheAssetRegistryWithItsClips) {
    std::string err;
    auto* ctl = Assets::Load<AnimatorController>("animation/pose.json", &err);
    ASSERT_TRUE(ctl) << err;
    ASSERT_EQ(ctl->layers.size(), 2u);
    const AnimatorState& move = ctl->layers[0].states[2];
    ASSERT_TRUE(move.clip);
    EXPECT_EQ(move.clip->path(), "animation/move_x.json");
    // Compares pointers: loading the same path again gives the very clip the controller holds, not
    // a second copy.
    EXPECT_EQ(move.clip, Assets::Load<AnimationClip>("animation/move_x.json"));
    // The second layer starts with weight zero, so this also shows that a weight of 0 survives
    // loading.
    EXPECT_FLOAT_EQ(ctl->layers[1].weight, 0.0f);
}

}  // namespace
}  // namespace animtest
