/*
 * Checks that a Ref notices the end of its target in every situation tried here: a destroyed
 * parent, a slot taken over by a new object, a conversion between component types, and a static
 * that outlives its world. Refs are read right after Destroy as well as after a frame, because
 * they must turn false at the request. A last test covers which World is current when several
 * exist.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/core/Recording.h"

namespace engine::testing {
namespace {

// The static-instance pattern: publish on creation, others test for absence.
class Director : public Component {
  public:
    // One Ref for the whole program, not one per world; a later Director simply overwrites it in
    // OnCreate.
    static inline Ref<Director> instance;
    void OnCreate() override { instance = this; }
};

TEST(Ref, TestsFalseFromTheMomentOfDestroyForTheWholeSubtree) {
    CoreWorld cw;
    Recorder& root = Recorded("Root");
    Recorder& child = Recorded("Child", &root.transform());
    Ref<Object> rootRef = &root.object(), childRef = &child.object();
    Ref<Recorder> rootComp = &root, childComp = &child;
    Ref<Transform> childTransform = &child.transform();
    ASSERT_TRUE(rootRef && childRef && rootComp && childComp && childTransform);
    EXPECT_EQ(rootComp.get(), &root);

    Destroy(root.object());
    // No frame has run since Destroy, so this sees the marking alone, on objects, components and
    // the built-in transform alike.
    for (bool alive : {bool(rootRef), bool(childRef), bool(rootComp), bool(childComp), bool(childTransform)})
        EXPECT_FALSE(alive);
    EXPECT_EQ(childComp.get(), nullptr);
    EXPECT_TRUE(childComp == nullptr);
    cw.Frames(1);
    EXPECT_FALSE(rootRef);
}

TEST(Ref, AStaleRefNeverSeesTheObjectThatReusesItsSlot) {
    CoreWorld cw;
    Ref<Object> old = &Object::Create("Old");
    Ref<Object> copy = old;
    Destroy(old.get());
    cw.Frames(1);
    std::vector<Ref<Object>> fresh;
    // Many new objects make it likely that one of them lands in the slot Old left.
    for (int i = 0; i < 64; ++i)
        fresh.emplace_back(&Object::Create("New"));
    EXPECT_FALSE(old);
    EXPECT_TRUE(old == copy);  // same target, alive or not
    for (auto& f : fresh) {
        EXPECT_TRUE(f);
        EXPECT_FALSE(f == old);
    }
}

TEST(Ref, ConvertsBetweenComponentTypes) {
    CoreWorld cw;
    Recorder& r = Recorded("R");
    Ref<Recorder> typed = &r;
    Ref<Component> base = typed;
    EXPECT_EQ(base.get(), static_cast<Component*>(&r));
    EXPECT_EQ(base.As<Recorder>().get(), &r);
    // As checks the real type and gives an empty Ref on a mismatch.
    EXPECT_FALSE(base.As<Transform>());
    Ref<Recorder> none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
    Destroy(&r);
    EXPECT_FALSE(base);
    EXPECT_FALSE(base.As<Recorder>());
}

TEST(Ref, StaticInstanceTestsAbsentAfterDestroyAndAfterItsWorldIsGone) {
    EXPECT_FALSE(Director::instance);
    {
        CoreWorld cw;
        Object& o = Object::Create("Director");
        o.AddComponent<Director>();
        ASSERT_TRUE(Director::instance);
        Destroy(o);
        EXPECT_FALSE(Director::instance);
        // This one is never destroyed explicitly; the end of the scope takes its world away, and
        // that alone must empty the static.
        Object::Create("Director").AddComponent<Director>();
        EXPECT_TRUE(Director::instance);
    }
    // A static outlives every world; it must not dangle into the next one.
    EXPECT_FALSE(Director::instance);
    CoreWorld next;
    for (int i = 0; i < 8; ++i)
        Object::Create("Filler").AddComponent<Recorder>();
    EXPECT_FALSE(Director::instance);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST(World, TheNewestLiveWorldIsCurrentWhateverOrderWorldsGoIn) {
    auto older = std::make_unique<World>();
    auto newer = std::make_unique<World>();
    EXPECT_EQ(&World::current(), newer.get());
    // Removing a world that is not the current one must leave the current one as it is.
    older.reset();
    EXPECT_EQ(&World::current(), newer.get());
    newer.reset();
    EXPECT_FALSE(World::exists());
}

}  // namespace
}  // namespace engine::testing
