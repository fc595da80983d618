/*
 * Checks how templates become objects, how data assets are shared and how actions are called by
 * name. A scene with two instances of one crate shows that overrides and references stay within
 * their instance, and run-time copies show the same without a scene. The order in which objects
 * wake is read from the journal that probes write to. Assets are compared by pointer, because a
 * path is loaded once and then handed out again.
 */
#include <gtest/gtest.h>

#include "tests/engine/content/Probe.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// The child must exist. EXPECT is used because ASSERT returns without a value and does not compile
// in a function that has to return one.
Object& Child(Object& o, const std::string& name) {
    Transform* t = o.transform().Find(name);
    EXPECT_NE(t, nullptr) << o.name() << " has no child " << name;
    return t->object();
}

TEST(Templates, InstancesTakeOverridesAndResolveReferencesInTheirOwnScope) {
    ContentWorld cw;
    ASSERT_EQ(cw.world.LoadSceneNow("scenes/yard.json"), "");
    Object* a = cw.Find("CrateA");
    Object* watcher = cw.Find("Watcher");
    ASSERT_TRUE(a && watcher);
    Object& aLid = Child(*a, "BlueLid");
    // The second instance keeps the template's name; its own lid was deactivated by override.
    Object* b = nullptr;
    for (Object* o : cw.world.objects())
        if (o->contentId() == "b") b = o;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "Crate");
    Object& bLid = Child(*b, "Lid");
    Object& extra = Child(*b, "Extra");

    Probe& pa = *a->GetComponent<Probe>();
    Probe& pb = *b->GetComponent<Probe>();
    // The crate template gives hp 10, as a plain copy in the next test also shows. The 50 is an
    // override on the first instance, and the second keeps 10.
    EXPECT_EQ(pa.hp, 50);
    EXPECT_EQ(aLid.GetComponent<Probe>()->hp, 7);
    EXPECT_EQ(pb.hp, 10);
    EXPECT_EQ(bLid.GetComponent<Probe>()->hp, 1);
    EXPECT_EQ(a->tag(), "Prop");
    EXPECT_EQ(a->transform().position(), vec3(5, 0, 0));
    EXPECT_EQ(aLid.transform().position(), vec3(5, 1, 0));
    EXPECT_FALSE(bLid.activeSelf());

    // Ids inside a template name that instance's objects, never another instance's.
    EXPECT_EQ(pa.target.get(), &aLid);
    // The file names an object id in both cases. A Ref<Object> takes the object itself, and a
    // Ref<Probe> takes the Probe on it.
    EXPECT_EQ(pa.peer.get(), aLid.GetComponent<Probe>());
    EXPECT_EQ(aLid.GetComponent<Probe>()->target.get(), a);
    EXPECT_EQ(pb.target.get(), &bLid);
    EXPECT_EQ(bLid.GetComponent<Probe>()->target.get(), b);
    // The placing file reaches into an instance with "<instance id>/<id>".
    Probe& pw = *watcher->GetComponent<Probe>();
    EXPECT_EQ(pw.target.get(), &aLid);
    EXPECT_EQ(pw.peer.get(), &pb);
    EXPECT_EQ(extra.GetComponent<Probe>()->target.get(), &bLid);
    // Loading the path again gives the same pointer, so the field refers to the cached template
    // and not to a copy of it.
    EXPECT_EQ(pw.spawn, Assets::LoadTemplate("templates/crate.json"));
    EXPECT_EQ(pw.tags, (Lines{"x", "y"}));

    // OnCreate in file order, depth first, with every reference already set; the inactive lid waits.
    EXPECT_EQ(Journal(), (Lines{"Watcher.Create target=BlueLid peer=Crate", "Watcher.Enable",
                                "CrateA.Create target=BlueLid peer=BlueLid", "CrateA.Enable",
                                "BlueLid.Create target=CrateA peer=-", "BlueLid.Enable",
                                "Crate.Create target=Lid peer=Lid", "Crate.Enable",
                                "Extra.Create target=Lid peer=-", "Extra.Enable"}));
}

// The journal plays no part here. Positions, references and values are compared between copies of
// one template.
TEST(Templates, RunTimeCopiesAreIndependentAndPlacedBeforeTheyWake) {
    ContentWorld cw;
    const Template* crate = Assets::LoadTemplate("templates/crate.json");
    ASSERT_NE(crate, nullptr);
    Object* one = Instantiate(crate, vec3(1, 2, 3), quat(1, 0, 0, 0));
    Object* two = Instantiate(crate);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->transform().position(), vec3(1, 2, 3));
    // Without a position the copy lands at the origin.
    EXPECT_EQ(two->transform().position(), vec3(0, 0, 0));
    EXPECT_EQ(one->GetComponent<Probe>()->target.get(), &Child(*one, "Lid"));
    EXPECT_EQ(two->GetComponent<Probe>()->target.get(), &Child(*two, "Lid"));
    // Changing one copy's values leaves the template and the other copy alone.
    one->GetComponent<Probe>()->hp = 99;
    // This third copy is made after the change to the first, so a value written through to the
    // template would show up as 99.
    EXPECT_EQ(Instantiate(crate)->GetComponent<Probe>()->hp, 10);
    EXPECT_EQ(two->GetComponent<Probe>()->hp, 10);
    // Component values are copied, but an asset field is a pointer, so the copies share one Stats.
    EXPECT_EQ(one->GetComponent<Probe>()->stats, two->GetComponent<Probe>()->stats);
}

// A copy placed under an inactive parent has its references resolved but runs no callbacks yet.
TEST(Templates, ACopyUnderAnInactiveParentIsNotCreatedUntilTheParentWakes) {
    ContentWorld cw;
    const Template* crate = Assets::LoadTemplate("templates/crate.json");
    Object& shelf = Object::Create("Shelf");
    shelf.SetActive(false);
    // Leaves only the lines caused by the copy and by waking the shelf.
    Journal().clear();
    Object* copy = Instantiate(crate, &shelf.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_EQ(Journal(), Lines{});
    // Waking the shelf creates and enables the crate first and its lid second. Both lines already
    // show their references, so these were set while the copy slept.
    shelf.SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"Crate.Create target=Lid peer=Lid", "Crate.Enable",
                                "Lid.Create target=Crate peer=-", "Lid.Enable"}));
}

TEST(DataAssets, AreLoadedOnceAndSharedByPointerWithTheirAuthoredValues) {
    ContentWorld cw;
    ASSERT_EQ(cw.world.LoadSceneNow("scenes/yard.json"), "");
    Stats* s = cw.Find("Watcher")->GetComponent<Probe>()->stats;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, cw.Find("CrateA")->GetComponent<Probe>()->stats);
    const size_t count = Assets::count();
    EXPECT_EQ(Assets::Load<Stats>("data/stats.json"), s);
    // A leading "./" is the same file. The unchanged count shows that no second entry was made for
    // it.
    EXPECT_EQ(Assets::Load<Stats>("./data/stats.json"), s);
    EXPECT_EQ(Assets::count(), count);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->name, "standard");
    ASSERT_EQ(s->levels.size(), 2u);
    EXPECT_EQ(s->levels[1].reward, 250);
    EXPECT_EQ(s->path(), "data/stats.json");
    std::string err;
    // A path that is already cached as a Stats is refused for another kind, with null and an error
    // text.
    EXPECT_EQ(Assets::Load<Template>("data/stats.json", &err), nullptr);
    EXPECT_EQ(err, "data/stats.json: is not a Template");
}

// The argument is empty, an int, a float or a string, and the journal line shows how it reached
// the method.
struct ActionCase {
    std::string action;
    ActionArg arg;
    std::string journal;
};

TEST(Actions, AreInvokedByNameWithNoIntFloatOrStringArgument) {
    ContentWorld cw;
    Probe& p = Object::Create("P").AddComponent<Probe>();
    const ActionCase cases[] = {
        {"Ping", {}, "Ping"},
        {"Add", 3, "Add 3"},
        {"Scale", 0.5f, "Scale 0.500000"},
        {"Say", std::string("hello"), "Say hello"},
        {"Toggle", 1, "Toggle on"},  // an int switch: on for 1 only
        {"Toggle", 2, "Toggle off"},
        {"Toggle", 0, "Toggle off"},
    };
    for (const ActionCase& c : cases) {
        // Also drops the lines written when the probe was created and enabled by AddComponent.
        Journal().clear();
        EXPECT_TRUE(Types::Invoke(p, c.action, c.arg)) << c.action;
        EXPECT_EQ(Journal(), Lines{c.journal}) << c.action;
    }
    Journal().clear();
    // An unknown name and a component whose type lacks the action both return false and call
    // nothing.
    EXPECT_FALSE(Types::Invoke(p, "Pong"));
    EXPECT_FALSE(Types::Invoke(p.transform(), "Ping"));
    EXPECT_EQ(Journal(), Lines{});

    const ActionInfo* info = nullptr;
    // Searches the object's components for one that has the action. The last argument is optional
    // and receives the action's description, here with an int argument for Add.
    EXPECT_EQ(Types::FindActionTarget(p.object(), "Add", &info), &p);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->arg, ActionArgKind::Int);
    EXPECT_EQ(Types::FindActionTarget(p.object(), "Nothing"), nullptr);
}

}  // namespace
}  // namespace engine::testing
