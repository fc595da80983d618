#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// A component that keeps a live list of its own type, as the engine's render and UI kinds do.
struct Listed final : Component {
    int id = 0;
    void OnLiveChanged(bool live) override { TrackLive(*this, live); }
};

// Disables itself while being enabled: it must not stay on the list.
struct SelfDisabling final : Component {
    void OnEnable() override { SetEnabled(false); }
    void OnLiveChanged(bool live) override { TrackLive(*this, live); }
};

struct Base : Component {};
struct Derived final : Base {};
struct Other final : Component {};

std::vector<int> Ids(World& w) {
    std::vector<int> out;
    for (Listed* l : w.Live<Listed>())
        out.push_back(l->id);
    return out;
}

}  // namespace

// Joins when enabled and active, leaves on disable, deactivation and destroy, and keeps creation
// order however it rejoins.
TEST(LiveList, FollowsEnableActivityAndDestroyInCreationOrder) {
    World world;
    world.CreateScene("test");
    Object& a = Object::Create("a");
    Object& b = Object::Create("b");
    Object& child = Object::Create("child", &b.transform());
    Listed& la = a.AddComponent<Listed>();
    la.id = 1;
    Listed& lb = b.AddComponent<Listed>();
    lb.id = 2;
    child.AddComponent<Listed>().id = 3;
    EXPECT_EQ(Ids(world), (std::vector<int>{1, 2, 3}));

    la.SetEnabled(false);
    EXPECT_EQ(Ids(world), (std::vector<int>{2, 3}));
    b.SetActive(false);
    EXPECT_TRUE(Ids(world).empty()) << "a deactivated parent takes its subtree off";
    la.SetEnabled(true);
    b.SetActive(true);
    EXPECT_EQ(Ids(world), (std::vector<int>{1, 2, 3})) << "rejoining keeps creation order";

    const uint64_t before = world.Live<Listed>().version();
    Destroy(&lb);
    world.Step(1.0f / 60);
    EXPECT_EQ(Ids(world), (std::vector<int>{1, 3}));
    Destroy(a);
    world.Step(1.0f / 60);
    EXPECT_EQ(Ids(world), (std::vector<int>{3}));
    EXPECT_NE(world.Live<Listed>().version(), before);

    Object& s = Object::Create("s");
    s.AddComponent<SelfDisabling>();
    EXPECT_TRUE(world.Live<SelfDisabling>().empty());
}

// Lookups by type answer from a table after the first time; every answer must match dynamic_cast.
TEST(LiveList, ComponentLookupsMatchDynamicCast) {
    World world;
    world.CreateScene("test");
    Object& o = Object::Create("o");
    Derived& d = o.AddComponent<Derived>();
    Other& other = o.AddComponent<Other>();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(o.GetComponent<Base>(), &d);
        EXPECT_EQ(o.GetComponent<Derived>(), &d);
        EXPECT_EQ(o.GetComponent<Other>(), &other);
        EXPECT_EQ(o.GetComponent<Listed>(), nullptr);
        EXPECT_EQ(o.GetComponent<Component>(), &o.transform());
        EXPECT_EQ(o.GetComponents<Component>().size(), 3u);
    }
    EXPECT_EQ(d.typeKey(), Object::Create("p").AddComponent<Derived>().typeKey());
    EXPECT_NE(d.typeKey(), other.typeKey());
}
