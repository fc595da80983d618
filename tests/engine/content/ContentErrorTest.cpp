/*
 * Loads faulty scenes and copies faulty templates, and checks that each failure gives an error
 * naming the file and the JSON path and leaves no object behind. The table-driven test covers
 * scene loading; the tests after it copy templates into a running world with TryInstantiate, which
 * hands the error back, and Instantiate, which logs it. Checks made right after a failure come
 * before World::Step, because the step finishes the teardown and would hide leftovers.
 * Probe::Made() is shared between tests, so those that inspect it clear it first.
 */
#include <gtest/gtest.h>

#include "tests/engine/content/Probe.h"

namespace engine::testing {
namespace {

struct BadFile {
    std::string file;                // under tests/fixtures/content/errors
    std::vector<std::string> parts;  // each appears in the one error line: files, JSON path, problem
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadFile's namespace.
// Without it a failing case would be printed as raw bytes instead of its file name.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.file;
}

class ContentErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(ContentErrors, AreOneLineNamingFileAndPathAndTheLoadLeavesNothingBehind) {
    const BadFile c = GetParam();
    ContentWorld cw;
    // Refs from an earlier case would otherwise be checked below as if this load had made them.
    Probe::Made().clear();
    // Counted before the load, so the comparison at the end holds whatever the fixture world
    // already contains.
    const size_t objects = cw.world.objectCount();
    const size_t scenes = cw.world.loadedScenes().size();

    const std::string err = cw.world.LoadSceneNow("errors/" + c.file);
    // Fatal on purpose: if the scene loaded after all, the checks below would only add noise.
    ASSERT_NE(err, "");
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    for (const std::string& part : c.parts)
        EXPECT_NE(err.find(part), std::string::npos) << "missing '" << part << "' in: " << err;

    // Nothing of the failed load survives, and none of its code ran.
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    // A Ref to a destroyed component tests false, so this proves that every Probe the load got as
    // far as building is already dead, before any frame has run.
    for (const Ref<Probe>& p : Probe::Made())
        EXPECT_FALSE(p);
    // Parts of a failed load may exist until the frame's teardown. One step clears them, and the
    // counts must then be back where they were; the journal is read again because that teardown
    // must not run component code either.
    cw.world.Step(1.0f / 60);
    EXPECT_EQ(cw.world.objectCount(), objects);
    EXPECT_EQ(cw.world.loadedScenes().size(), scenes);
    EXPECT_EQ(Journal(), std::vector<std::string>{});
}

// Each string is searched for on its own, so a row with two leaves the text between them open.
// They are used where the error spans two files: for malformed_template.json the first is the
// place in the scene that asked for the template, the second the template that would not parse.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentErrors,
    ::testing::Values(
        BadFile{"unknown_type.json",
                {"errors/unknown_type.json: /objects/1/components/1/type: unknown component type 'Prbe'"}},
        BadFile{
            "unknown_field.json",
            {"errors/unknown_field.json: /objects/1/components/0/fields/hpp: unknown field 'hpp' of Probe"}},
        BadFile{"wrong_type.json",
                {"errors/wrong_type.json: /objects/0/children/0/components/0/fields/hp: expected a whole "
                 "number"}},
        BadFile{
            "missing_ref.json",
            {"errors/missing_ref.json: /objects/0/components/0/fields/target: no object with id 'ghost'"}},
        BadFile{"wrong_ref.json",
                {"errors/wrong_ref.json: /objects/0/components/0/fields/peer: object 'Plain' has no Probe"}},
        BadFile{"malformed.json", {"errors/malformed.json: malformed JSON", "line 3"}},
        BadFile{"number_overflow.json", {"errors/number_overflow.json: malformed JSON", "number overflow"}},
        BadFile{"duplicate_id.json",
                {"errors/duplicate_id.json: /objects/1/id: the id 'twin' is used twice"}},
        // Faults inside a template name the template file and the path within it.
        BadFile{"in_template.json",
                {"templates/broken.json: /object/components/0/fields/hitpoints: unknown field 'hitpoints'"}},
        BadFile{"malformed_template.json",
                {"errors/malformed_template.json: /objects/1/template:",
                 "templates/malformed.json: malformed JSON"}},
        BadFile{"not_a_template.json",
                {"errors/not_a_template.json: /objects/0/template:",
                 "templates/notemplate.json: is not a Template"}},
        BadFile{"override_field.json",
                {"errors/override_field.json: /objects/0/overrides/lid/Probe/power: unknown field 'power'"}},
        BadFile{"override_id.json",
                {"errors/override_id.json: /objects/0/overrides/handle: the template has no object with id "
                 "'handle'"}},
        BadFile{"asset_kind.json",
                {"errors/asset_kind.json: /objects/0/components/0/fields/stats: 'templates/crate.json' is "
                 "not a Stats"}},
        BadFile{"record_field.json",
                {"errors/record_field.json: /objects/0/components/0/fields/stats:",
                 "data/bad_stats.json: /fields/levels/1/reward: expected a whole number"}},
        BadFile{"asset_key.json",
                {"errors/asset_key.json: /objects/0/components/0/fields/stats:",
                 "data/typo_stats.json: /feilds: unknown key 'feilds' of a data asset (type, fields)"}},
        BadFile{"instance_children.json",
                {"errors/instance_children.json: /objects/1/children: expected an array"}},
        BadFile{"name_type.json", {"errors/name_type.json: /objects/0/children/0/name: expected a string"}},
        BadFile{"scene_key.json",
                {"errors/scene_key.json: /lights: unknown key 'lights' of a scene (objects)"}},
        BadFile{"no_such_file.json", {"errors/no_such_file.json: cannot open the file"}},
        // One error naming the whole cycle, where the cycle closes.
        BadFile{
            "template_cycle.json",
            {"templates/cycle_a.json: /object/children/0/children/0/template: templates contain each other: "
             "templates/cycle_a.json -> templates/cycle_b.json -> templates/cycle_a.json"}},
        BadFile{"template_self.json",
                {"templates/cycle_self.json: /object/children/0/template: templates contain each other: "
                 "templates/cycle_self.json -> templates/cycle_self.json"}},
        BadFile{"float_range.json",
                {"errors/float_range.json: /objects/0/components/0/fields/speed: the number is outside the "
                 "range of a float"}},
        BadFile{"layer_range.json",
                {"errors/layer_range.json: /objects/0/layer: expected a render layer from 0 to 31"}}));

TEST(ContentErrors, ABadTemplateCopiedAtRunTimeLeavesNothingAndLogsOneLine) {
    ContentWorld cw;
    Probe::Made().clear();
    const Template* broken = Assets::LoadTemplate("templates/broken.json");
    ASSERT_NE(broken, nullptr);  // the file itself is fine JSON; its entry is checked when copied
    std::string err;
    // TryInstantiate only fills err. The log comparison below relies on that: had it logged too,
    // there would be two lines instead of one.
    EXPECT_EQ(TryInstantiate(broken, nullptr, err), nullptr);
    EXPECT_NE(err.find("templates/broken.json: /object/components/0/fields/hitpoints"), std::string::npos)
        << err;
    // The same fault through the logging call; its single line must equal the text TryInstantiate
    // returned.
    EXPECT_EQ(Instantiate(broken), nullptr);
    EXPECT_EQ(cw.logged, std::vector<std::string>{err});
    for (const Ref<Probe>& p : Probe::Made())
        EXPECT_FALSE(p);
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    cw.world.Step(1.0f / 60);
    // Nothing else was created in this world, so any object counted here would be a leftover of
    // the two failed copies.
    EXPECT_EQ(cw.world.objectCount(), 0u);
}

TEST(ContentErrors, ACopyThatFailsDeepUnderALiveObjectIsGoneFromItsLookupsAtOnce) {
    // The failed copy's first parts were built before its error; until the end of the frame they
    // still exist, and a lookup that found them would hand out a Ref that tests false.
    ContentWorld cw;
    // A live parent gives the partial copy something to hang from, so it could be reached through
    // the parent's lookups.
    Object& host = Object::Create("Host");
    std::string err;
    EXPECT_EQ(TryInstantiate(Assets::LoadTemplate("templates/broken_deep.json"), &host.transform(), err),
              nullptr);
    EXPECT_NE(err.find("templates/broken_deep.json: /object/children/1/bogus"), std::string::npos) << err;
    // Has to come before the step: afterwards the leftovers are gone anyway, and the check would
    // pass even if the failed copy had stayed attached.
    EXPECT_EQ(host.GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(host.transform().childCount(), 0u);
    cw.world.Step(1.0f / 60);
    // The one object left is Host: the failure removes the copy and not the parent it was meant
    // for.
    EXPECT_EQ(cw.world.objectCount(), 1u);
}

// Copies a template under its own object from its teardown, as content may ask of a component.
class CopyOnDestroy : public Component {
  public:
    const Template* copy = nullptr;
    // By the time this runs its own object is already being destroyed, so the new copy would get a
    // parent that is about to vanish.
    void OnDestroy() override { Instantiate(copy, &transform()); }
};

TEST(ContentErrors, ATemplateCopiedUnderAnObjectBeingDestroyedIsAContentErrorNotAnAssert) {
    ContentWorld cw;
    Probe::Made().clear();
    Object& dying = Object::Create("Dying");
    // The template has to be set before the object is destroyed, since OnDestroy passes on
    // whatever the pointer holds then.
    dying.AddComponent<CopyOnDestroy>().copy = Assets::LoadTemplate("templates/crate.json");
    cw.world.Step(1.0f / 60);
    // Destroy only marks the object. OnDestroy, and with it the refused copy, runs in the teardown
    // of the step that follows.
    Destroy(dying);
    cw.world.Step(1.0f / 60);
    // Fatal, because the lines below read the first entry and an empty log has none.
    ASSERT_EQ(cw.logged.size(), 1u);
    EXPECT_NE(
        cw.logged[0].find("templates/crate.json: /object: 'Dying' is being destroyed and takes no copy of "
                          "this template"),
        std::string::npos)
        << cw.logged[0];
    // The world also keeps the error as its content fault, word for word as logged.
    EXPECT_EQ(cw.world.contentFault(), cw.logged[0]);
    for (const Ref<Probe>& p : Probe::Made())
        EXPECT_FALSE(p);
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    cw.world.Step(1.0f / 60);
    // Neither Dying nor any part of the refused crate may remain, so the world ends empty.
    EXPECT_EQ(cw.world.objectCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
