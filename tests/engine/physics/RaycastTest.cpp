/*
 * Checks ray casts, sphere casts and overlap queries against small sets of shapes whose hit points
 * can be worked out by hand. A table of rays runs through one shared layout, and single tests
 * cover bodies, changes between queries, sorting, scale and swept spheres. Most queries run
 * without a step before them, so they also show that colliders can be found as soon as they are
 * created or changed.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// One ray and the hit it should give. `distance` is in world units along the ray, even when
// `direction` is not of unit length. For a miss, the last three fields are not read.
struct RayCase {
    const char* what;
    vec3 origin, direction;
    float maxDistance;
    const char* expect;  // name of the object hit, or nullptr for a miss
    vec3 point, normal;
    float distance;
};

// Layout: along -Z from the origin a trigger at z=-5 and a wall whose front face is at z=-9;
// at x=3 a disabled box in front of a far box; at x=-3 a near and a far box; a sphere at x=10;
// a capsule at x=14; a box the x=6 ray starts inside; a dynamic body at x=-8.
class RaycastTable : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
  protected:
    // Runs anew for each row of the table, so no case sees changes made by another.
    void SetUp() override {
        Box("trigger", {0, 0, -5}, {2, 2, 0.5f}, true);
        Box("wall", {0, 0, -10}, {2, 2, 2});
        // This box and the next stand between the ray's origin and "far". One has its component
        // disabled and the other its whole object inactive, and the ray has to pass both.
        Box("disabled", {3, 0, -4}, {1, 1, 1}).SetEnabled(false);
        Box("inactive", {3, 0, -6}, {1, 1, 1}).object().SetActive(false);
        Box("far", {3, 0, -20}, {1, 1, 2});
        Box("near", {-3, 0, -6}, {1, 1, 2});
        Box("farther", {-3, 0, -12}, {1, 1, 2});
        Sphere("ball", {10, 0, 0}, 1);
        Capsule("pillar", {14, 0, 0}, 0.5f, 3);
        // Spans z from -1 to 1 and so encloses the ray's origin. A ray starting inside a shape
        // does not hit it, so "behind" is found at z = -7.
        Box("around", {6, 0, 0}, {2, 2, 2});
        Box("behind", {6, 0, -8}, {2, 2, 2});
        Object& body = Make("body", {-8, 0, -5});
        body.AddComponent<Rigidbody>().useGravity = false;
        // The collider sits on a child and the body has none of its own. The hit has to name the
        // child, "part", rather than the body.
        auto& part = Make("part", {-8, 0, -5}, &body.transform()).AddComponent<BoxCollider>();
        part.size = vec3(1);
    }
};

TEST_P(RaycastTable, HitRecord) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
    if (!c.expect) {
        // Names the object that was hit by mistake, if there is one.
        EXPECT_FALSE(got) << "hit " << (hit.collider ? hit.collider->object().name() : "?");
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider->object().name(), c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(hit.point[i], c.point[i], 1e-3f) << "point axis " << i;
        EXPECT_NEAR(hit.normal[i], c.normal[i], 1e-3f) << "normal axis " << i;
    }
}

const float inf = kInfinity;
// The expected numbers follow from the layout. The wall is centred at z = -10 with a depth of 2,
// so its front is at -9: a ray of 8.5 falls short and one of 9.01 reaches it. The slanted ray
// starts 5 from the ball's centre and meets its surface, of radius 1, after 4. The pillar's top is
// at y = 1.5, which is 3.5 below a start at y = 5.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastTable,
    ::testing::Values(
        RayCase{"front face, trigger ignored", {0, 0, 0}, {0, 0, -1}, inf, "wall", {0, 0, -9}, {0, 0, 1}, 9},
        RayCase{"direction need not be unit", {0, 0, 0}, {0, 0, -7}, inf, "wall", {0, 0, -9}, {0, 0, 1}, 9},
        RayCase{"too short", {0, 0, 0}, {0, 0, -1}, 8.5f, nullptr, {}, {}, 0},
        RayCase{"exactly long enough", {0, 0, 0}, {0, 0, -1}, 9.01f, "wall", {0, 0, -9}, {0, 0, 1}, 9},
        RayCase{"miss upward", {0, 0, 0}, {0, 1, 0}, inf, nullptr, {}, {}, 0},
        RayCase{
            "disabled and inactive ignored", {3, 0, 0}, {0, 0, -1}, inf, "far", {3, 0, -19}, {0, 0, 1}, 19},
        RayCase{"nearest wins", {-3, 0, 0}, {0, 0, -1}, inf, "near", {-3, 0, -5}, {0, 0, 1}, 5},
        RayCase{"from behind", {-3, 0, -30}, {0, 0, 1}, inf, "farther", {-3, 0, -13}, {0, 0, -1}, 17},
        RayCase{"sphere normal", {10, 5, 0}, {0, -1, 0}, inf, "ball", {10, 1, 0}, {0, 1, 0}, 4},
        RayCase{"slanted onto sphere",
                {10 - 5 / std::sqrt(2.0f), 5 / std::sqrt(2.0f), 0},
                {1, -1, 0},
                inf,
                "ball",
                {10 - 1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f), 0},
                {-1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f), 0},
                4},
        RayCase{"capsule side", {14, 0.3f, 5}, {0, 0, -1}, inf, "pillar", {14, 0.3f, 0.5f}, {0, 0, 1}, 4.5f},
        RayCase{"capsule cap", {14, 5, 0}, {0, -1, 0}, inf, "pillar", {14, 1.5f, 0}, {0, 1, 0}, 3.5f},
        RayCase{"starting inside", {6, 0, 0}, {0, 0, -1}, inf, "behind", {6, 0, -7}, {0, 0, 1}, 7},
        RayCase{"child collider of a body",
                {-8, 0, 0},
                {0, 0, -1},
                inf,
                "part",
                {-8, 0, -4.5f},
                {0, 0, 1},
                4.5f}),
    [](const auto& info) {
        // GoogleTest allows letters, digits and underscores in these names, while the labels hold
        // spaces and commas. Two labels that differ just in such characters would give the same
        // name, which is not allowed.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(PhysicsTest, HitOnABodyNamesItsRigidbody) {
    Object& body = Make("body", {0, 0, -5});
    auto& rb = body.AddComponent<Rigidbody>();
    rb.useGravity = false;
    // The collider is on a child object, so rigidbody() has to find the body on the parent.
    Make("part", {0, 0, -5}, &body.transform()).AddComponent<SphereCollider>();
    Box("static", {0, 0, -10}, vec3(1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.rigidbody(), &rb);
    // Starts behind the body, so the static box is what the ray meets. That box belongs to no
    // body, hence the null.
    ASSERT_TRUE(Physics::Raycast({0, 0, -8}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(PhysicsTest, DisablingAColliderTakesItOutOfRayTestsAtOnce) {
    auto& front = Box("front", {0, 0, -5}, vec3(1));
    Box("back", {0, 0, -10}, vec3(1));
    RaycastHit hit;
    // Casts afresh at each call and gives the name of the nearest collider, or an empty string on
    // a miss. The world is not stepped until the end of the test, so each change has to show in
    // the very next query.
    auto first = [&] {
        return Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit) ? hit.collider->object().name() : "";
    };
    EXPECT_EQ(first(), "front");
    front.SetEnabled(false);
    EXPECT_EQ(first(), "back");
    front.SetEnabled(true);
    EXPECT_EQ(first(), "front");
    front.object().SetActive(false);
    EXPECT_EQ(first(), "back");
    front.object().SetActive(true);
    // Puts the box behind "back", which is at z = -10, so the order of the two swaps.
    front.transform().SetPosition({0, 0, -20});
    EXPECT_EQ(first(), "back") << "a moved static collider is seen where it is now";
    front.transform().SetPosition({0, 0, -5});
    EXPECT_EQ(first(), "front");
    // `front` must not be used after this; the step below carries out the teardown.
    Destroy(front.object());
    EXPECT_EQ(first(), "back") << "a destroyed collider is gone before its teardown";
    world.Step(1.0f / 60);
    EXPECT_EQ(first(), "back");
}

TEST_F(PhysicsTest, RaycastAllIsSortedNearestFirstWithoutTriggers) {
    // Created out of order on purpose: the farthest comes first, so a result in order of creation
    // would fail. The trigger lies between "a" and "b" and has to be left out.
    Box("c", {0, 0, -30}, vec3(1));
    Box("a", {0, 0, -10}, vec3(1));
    Box("t", {0, 0, -15}, vec3(1), true);
    Sphere("b", {0, 0, -20}, 0.5f);
    std::vector<std::string> names;
    std::vector<float> distances;
    for (auto& h : Physics::RaycastAll({0, 0, 0}, {0, 0, -1})) {
        names.push_back(h.collider->object().name());
        distances.push_back(h.distance);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(distances.size(), 3u);
    // Each shape reaches 0.5 in front of its centre, so the box at z = -10 is hit after 9.5.
    EXPECT_NEAR(distances[0], 9.5f, 1e-3f);
    EXPECT_NEAR(distances[1], 19.5f, 1e-3f);
    EXPECT_NEAR(distances[2], 29.5f, 1e-3f);
}

TEST_F(PhysicsTest, ShapesScaleWithTheirTransform) {
    Object& parent = Make("parent", {0, 0, -10});
    parent.transform().SetLocalScale(vec3(4));
    // The child sits at the parent's origin, so a new parent scale changes its size but not its
    // place.
    auto& box = Make("box", {0, 0, -10}, &parent.transform()).AddComponent<BoxCollider>();
    box.size = vec3(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    // Scale 4 makes the half depth 2, and 10 - 2 = 8. With scale 2 the half depth is 1 and the
    // distance 9.
    EXPECT_NEAR(hit.distance, 8, 1e-3f);
    parent.transform().SetLocalScale(vec3(2));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 9, 1e-3f);
}

TEST_F(PhysicsTest, SphereCastFindsWhatARayMisses) {
    // The post covers x from 0.55 to 1.05. A ray along x = 0 misses it, a sphere of radius 0.6
    // overlaps it by 0.05, and one of radius 0.2 passes by.
    Box("post", {0.8f, 0, -10}, {0.5f, 4, 0.5f});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.6f, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider->object().name(), "post");
    // The sphere meets the post's near edge (Bullet rounds box edges by a few centimetres).
    EXPECT_NEAR(hit.point.x, 0.55f, 0.05f);
    EXPECT_NEAR(hit.point.z, -9.75f, 0.05f);
    // The distance is the path of the sphere's centre. It stops before the post's front at 9.75,
    // by the side of a right triangle with hypotenuse 0.6 and other side 0.55, about 0.24, so the
    // result is near 9.51.
    EXPECT_NEAR(hit.distance, 9.75f - std::sqrt(0.6f * 0.6f - 0.55f * 0.55f), 0.05f);
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, -1}, hit));
}

TEST_F(PhysicsTest, OverlapSphereIncludesTriggers) {
    Box("solid", {1, 0, 0}, vec3(1));
    Box("zone", {-1, 0, 0}, vec3(1), true);
    Box("away", {5, 0, 0}, vec3(1));
    std::vector<std::string> names;
    // Both near boxes start 0.5 from the origin, within the radius of 0.75, while "away" starts at
    // 4.5.
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 0.75f))
        names.push_back(c->object().name());
    // Sorted so that the check does not depend on the order in which the overlaps are reported.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"solid", "zone"}));
}

}  // namespace
}  // namespace engine::test
