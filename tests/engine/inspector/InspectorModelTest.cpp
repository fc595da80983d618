/*
 * Edits fields of components, data assets and transforms through InspectorModel and checks that a
 * JSON value is either taken or refused with a message that names the place, the old value
 * staying. Every test builds its own Yard, which loads a scene and puts a model over its world.
 * Edit and EditTransform return an empty string on success, so the tests compare the text first
 * and then read the object itself. The last test goes the other way, from an object's fields to
 * shown values and back through Edit.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/Assets.h"
#include "engine/core/Object.h"
#include "engine/inspector/InspectorModel.h"
#include "tests/engine/content/Probe.h"

namespace engine::testing {
namespace {

struct Yard : ContentWorld {
    Yard() {
        // EXPECT rather than ASSERT: an ASSERT macro returns from the function, which a
        // constructor does not allow.
        EXPECT_EQ(world.LoadSceneNow("scenes/yard.json", -1, &scene), "");
        world.SetActiveScene(scene);
        Object::Create("Bare");  // an object with no Probe
        watcher = Find("Watcher")->GetComponent<Probe>();
    }
    Scene* scene = nullptr;
    Probe* watcher = nullptr;
    InspectorModel model{world};
};

TEST(InspectorModel, AFieldEditTakesTheLoadersRulesOrLeavesTheFieldAsItWas) {
    Yard y;
    Probe& p = *y.watcher;
    Object* crateA = y.Find("CrateA");
    Object* extra = y.Find("Extra");
    Object* blueLid = y.Find("BlueLid");
    // The case lambdas compare against these pointers. With a null extra, an empty reference would
    // equal it and the case would prove nothing.
    ASSERT_TRUE(crateA && extra && blueLid);
    struct Case {
        const char* field;
        json value;
        std::string error;  // empty: taken
        // Runs after the edit whether it was taken or refused, so for a refusal it states the
        // value from before.
        std::function<bool(const Probe&)> holds;
    };
    // One Probe goes through the cases in turn, so their order counts: hp becomes 12 first, and
    // the two refusals after it must still find 12.
    const std::vector<Case> cases = {
        {"hp", 12, "", [](const Probe& q) { return q.hp == 12; }},
        {"hp", "lots", "Probe.hp: expected a whole number", [](const Probe& q) { return q.hp == 12; }},
        {"hp", 3.5, "Probe.hp: expected a whole number", [](const Probe& q) { return q.hp == 12; }},
        {"offset", json::array({1, 2}), "Probe.offset: expected an array of 3 numbers",
         [](const Probe& q) { return q.offset == vec3(0); }},
        {"gait", "Run", "", [](const Probe& q) { return q.gait == Gait::Run; }},
        {"gait", "Fly", "Probe.gait: expected one of Walk, Run, Crawl",
         [](const Probe& q) { return q.gait == Gait::Run; }},
        // A list refused at its second element keeps all of the old list.
        {"tags", json::array({"z", 3}), "Probe.tags/1: expected a string",
         [](const Probe& q) {
             // The first element, "z", is valid, so writing elements straight into the live list
             // would leave "z" where "x" was.
             return q.tags == std::vector<std::string>{"x", "y"};
         }},
        // References: by the id in the object's file, or by name.
        {"target", "Extra", "", [extra](const Probe& q) { return q.target.get() == extra; }},
        {"target", "a", "", [crateA](const Probe& q) { return q.target.get() == crateA; }},
        {"target", "nobody", "Watcher: Probe.target: no object with id 'nobody' in this file",
         [crateA](const Probe& q) { return q.target.get() == crateA; }},
        {"target", 7, "Probe.target: expected the id of an object in this file (a string) or null",
         [crateA](const Probe& q) { return q.target.get() == crateA; }},
        {"peer", "Bare", "Watcher: Probe.peer: object 'Bare' has no Probe",
         [](const Probe& q) { return q.peer && q.peer->object().name() == "Crate"; }},
        {"peer", "BlueLid", "", [blueLid](const Probe& q) { return &q.peer->object() == blueLid; }},
        {"target", nullptr, "", [](const Probe& q) { return !q.target; }},
        {"spawn", "templates/none.json",
         "Probe.spawn: templates/none.json: ", [](const Probe& q) { return q.spawn != nullptr; }},
        {"speedy", 1, "Probe.speedy: unknown field 'speedy' of Probe", [](const Probe&) { return true; }},
    };
    for (const Case& c : cases) {
        const std::string err = y.model.Edit(p, c.field, c.value);
        // Success must be exactly empty, while a refusal is matched by its beginning, which lets
        // the templates/none.json case leave the rest of its message open.
        if (c.error.empty())
            EXPECT_EQ(err, "") << c.field << " = " << c.value.dump();
        else
            EXPECT_EQ(err.substr(0, c.error.size()), c.error)
                << c.field << " = " << c.value.dump() << ": " << err;
        EXPECT_TRUE(c.holds(p)) << c.field << " = " << c.value.dump();
    }
}

TEST(InspectorModel, DataAssetsAndTransformsTakeTheSameRules) {
    Yard y;
    Stats* stats = Assets::Load<Stats>("data/stats.json");
    ASSERT_NE(stats, nullptr);
    const float before = stats->speed;
    EXPECT_EQ(y.model.Edit(*stats, "speed", "fast"), "Stats.speed: expected a number");
    EXPECT_EQ(stats->speed, before);
    EXPECT_EQ(y.model.Edit(*stats, "speed", 4), "");
    EXPECT_EQ(stats->speed, 4.0f);
    // Reads the levels anew on each call, so kept below is a copy that a later edit cannot change.
    auto rewards = [stats] {
        std::vector<int> r;
        for (const Level& l : stats->levels)
            r.push_back(l.reward);
        return r;
    };
    const std::vector<int> kept = rewards();
    // The first level is valid and the second is not: the message gives the index and the field
    // inside it, and reward 3 must not have been stored.
    EXPECT_EQ(y.model.Edit(*stats, "levels", json::parse(R"([{"reward": 3}, {"reward": "x"}])")),
              "Stats.levels/1/reward: expected a whole number");
    EXPECT_EQ(rewards(), kept);
    EXPECT_EQ(y.model.Edit(*stats, "levels", json::parse(R"([{"reward": 3}, {"reward": 4}])")), "");
    EXPECT_EQ(rewards(), (std::vector<int>{3, 4}));

    Object& crate = *y.Find("CrateA");
    EXPECT_EQ(y.model.EditTransform(crate, "position", json::array({1, 2, 3})), "");
    EXPECT_EQ(crate.transform().localPosition(), vec3(1, 2, 3));
    // The message starts with "transform" where a component's starts with its type name.
    EXPECT_EQ(y.model.EditTransform(crate, "scale", json::array({1, 2})),
              "transform.scale: expected an array of 3 numbers");
    EXPECT_EQ(crate.transform().localScale(), vec3(1));
}

TEST(InspectorModel, FieldsShowReferencesByTheNamesTheyAreTypedWith) {
    Yard y;
    std::vector<FieldView> fields = InspectorModel::Fields(*y.watcher);
    // Returns a reference into fields, so that vector must stay unchanged while the references are
    // in use.
    auto field = [&](const std::string& n) -> const FieldView& {
        for (auto& f : fields)
            if (f.name == n) return f;
        // Fails the test without ending it; a reference still has to be returned, so the first
        // field stands in.
        ADD_FAILURE() << "no field " << n;
        return fields.front();
    };
    // What the panel shows reads back through Edit unchanged.
    EXPECT_EQ(field("target").value, "lid");
    // value is the id that can be typed, target the object it leads to.
    EXPECT_EQ(field("target").target, y.Find("BlueLid"));
    EXPECT_EQ(InspectorModel::Describe(field("target").target), "BlueLid (lid)");
    // peer refers to a component, yet its text is the id of the object that holds it.
    EXPECT_EQ(field("peer").value, "b");
    EXPECT_EQ(field("tags").value, json::array({"x", "y"}));
    EXPECT_EQ(field("spawn").value, "templates/crate.json");
    for (const char* name : {"target", "peer", "tags", "hp", "gait"})
        EXPECT_EQ(y.model.Edit(*y.watcher, name, field(name).value), "") << name;
    // Writing the shown id back must find the same object again.
    EXPECT_EQ(y.watcher->target.get(), y.Find("BlueLid"));

    // The search matches names, tags, ids and component types, and keeps the parents of a match.
    Object& crate = *y.Find("CrateA");
    EXPECT_TRUE(InspectorModel::Matches(crate, "prop"));
    EXPECT_TRUE(InspectorModel::Matches(crate, "PROBE"));
    EXPECT_FALSE(InspectorModel::Matches(crate, "blue"));
    // The crate does not match "blue" itself, as the line above shows, so this match comes from
    // below it.
    EXPECT_TRUE(InspectorModel::SubtreeMatches(crate, "blue"));
    EXPECT_FALSE(InspectorModel::SubtreeMatches(*y.Find("Watcher"), "blue"));
}

}  // namespace
}  // namespace engine::testing
