// A weapon camera draws only the weapon's layer, after the world camera, over a depth-only clear
// and with its own field of view; the world camera leaves the weapon's layer out.
#include <gtest/gtest.h>

#include <map>

#include "engine/content/Content.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/content/Probe.h"
#include "tests/engine/render/GlesWindow.h"

using namespace engine;

namespace {

constexpr int kWeaponLayer = 8;

struct WeaponView {
    Material red, green, blue;
    Camera* world = nullptr;
    Camera* weapon = nullptr;

    void Build() {
        red.color = {0.9f, 0.1f, 0.1f, 1};
        green.color = {0.1f, 0.9f, 0.1f, 1};
        blue.color = {0.1f, 0.1f, 0.9f, 1};
        red.lit = green.lit = blue.lit = false;
        Object& eye = Object::Create("Main Camera");
        eye.SetTag("MainCamera");
        world = &eye.AddComponent<Camera>();
        world->cullingMask = ~(1 << kWeaponLayer);
        Object& gunEye = Object::Create("Gun Camera", &eye.transform());
        weapon = &gunEye.AddComponent<Camera>();
        weapon->depth = 1;
        weapon->clearFlags = CameraClear::DepthOnly;
        weapon->cullingMask = 1 << kWeaponLayer;
        weapon->fieldOfView = 20;
        // A wall close in front; the weapon farther away, behind the wall, straight ahead.
        Box(0, {0, 0, -5}, {3, 3, 0.2f}, red);
        Box(kWeaponLayer, {0, 0, -10}, {0.6f, 0.6f, 0.6f}, green);
        // A second weapon-layer box above the wall: inside the world camera's 60 degrees, outside the
        // weapon camera's 20 (vertical fields of view: the portrait frame is narrower across).
        Box(kWeaponLayer, {0, 4, -10}, {1, 1, 1}, blue);
    }
    static void Box(int layer, vec3 at, vec3 size, Material& m) {
        Object& o = Object::Create("box");
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(size);
        o.AddComponent<MeshRenderer>().materials = {&m};
    }
};

TEST(WeaponCamera, EachViewDrawsOnlyItsLayersInDepthOrder) {
    World w;
    w.CreateScene("test");
    RenderSystem& rs = w.AddSystem(std::make_unique<RenderSystem>());
    WeaponView s;
    s.Build();
    Object& sprite = Object::Create("reticle");
    sprite.SetLayer(kWeaponLayer);
    sprite.AddComponent<SpriteRenderer>();
    w.Step(1.0f / 60);
    FrameData f;
    rs.Collect(f);
    ASSERT_EQ(f.views.size(), 2u);
    const CameraView& worldView = f.views[0];
    const CameraView& weaponView = f.views[1];
    EXPECT_EQ(weaponView.clear, static_cast<int>(CameraClear::DepthOnly));
    auto drawn = [&](const CameraView& v) {
        std::vector<const Material*> out;
        for (const MeshDraw& d : f.meshes)
            if (v.Draws(d)) out.push_back(d.material);
        return out;
    };
    EXPECT_EQ(drawn(worldView), (std::vector<const Material*>{&s.red}));
    EXPECT_EQ(drawn(weaponView), (std::vector<const Material*>{&s.green, &s.blue}));
    EXPECT_TRUE(worldView.transparent.vertices.empty()) << "the reticle is on the weapon's layer";
    EXPECT_EQ(weaponView.transparent.vertices.size(), 6u);
    // The weapon's field of view is its own.
    EXPECT_NE(weaponView.projection, worldView.projection);
}

TEST(WeaponCamera, LayersAreAuthoredPerObjectAndNotInherited) {
    engine::testing::ContentWorld cw;
    ASSERT_EQ(cw.world.LoadSceneNow("scenes/layers.json"), "");
    std::map<std::string, int> layers;
    for (Object* o : cw.world.objects())
        layers[o->name()] = o->layer();
    EXPECT_EQ(layers, (std::map<std::string, int>{{"World", 0}, {"Gun", 8}, {"Sight", 0}}));
}

// Through GLES 3: the weapon shows over a wall that stands in front of it, and the box above the wall that
// only the world camera's wider view would reach is not drawn at all.
TEST(WeaponCamera, TheWeaponIsDrawnOverTheWorld) {
    World w;
    w.CreateScene("shot");
    std::string whyNot;
    RenderSystem* rs = engine::testing::AddWindowedRenderer(w, 540, 1170, whyNot);
    if (!rs) GTEST_SKIP() << whyNot;
    WeaponView s;
    s.Build();
    w.Step(1.0f / 60);
    engine::testing::Frame frame;
    ASSERT_EQ(frame.Read(*rs), "");
    rs->Present();
    const glm::ivec3 centre = frame.AtScreen(s.weapon->WorldToScreenPoint({0, 0, -10}));
    EXPECT_GT(centre.g, centre.r + 100) << "centre rgb " << centre.r << " " << centre.g << " " << centre.b;
    const glm::ivec3 side = frame.AtScreen(s.world->WorldToScreenPoint({0, 4, -10}));
    EXPECT_LT(side.b, side.r + 150) << "the world camera drew the weapon's layer: rgb " << side.r << " "
                                    << side.g << " " << side.b;
    const glm::ivec3 wall = frame.AtScreen(s.world->WorldToScreenPoint({1.2f, 1.2f, -5}));
    EXPECT_GT(wall.r, wall.g + 100) << "the world behind the weapon is gone: rgb " << wall.r << " " << wall.g;
}

}  // namespace
