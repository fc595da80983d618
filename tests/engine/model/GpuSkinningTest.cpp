#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/model/GlbWriter.h"
#include "tests/engine/render/GlesWindow.h"

using namespace engine;

namespace {

// The bar's vertex colours are red.
bool RedAt(const engine::testing::Frame& f, const Camera& cam, vec3 world) {
    const glm::ivec3 p = f.AtScreen(cam.WorldToScreenPoint(world));
    return p.r > 200 && p.g < 60 && p.b < 60;
}

}  // namespace

// The vertex shader bends the bar as the CPU reference does: with the tip joint turned 90 degrees
// about Z, the upper half lies along -X at the joint's height instead of standing above it.
TEST(GpuSkinning, AJointTurnedNinetyDegreesMovesItsVerticesOnScreen) {
    RegisterEngineTypes();
    std::string err;
    auto model = Model::Parse("bar.glb", modeltest::SkinnedBar().Bytes(), err);
    ASSERT_TRUE(model) << err;
    World world;
    world.CreateScene("gpu skin");
    std::string whyNot;
    RenderSystem* rs = engine::testing::AddWindowedRenderer(world, 300, 300, whyNot);
    if (!rs) GTEST_SKIP() << whyNot;

    Object& camObj = Object::Create("Main Camera");
    camObj.transform().SetPosition({0, 1, 6});
    Camera& cam = camObj.AddComponent<Camera>();
    Material unlit;
    unlit.lit = false;
    unlit.fog = false;
    Object& body = Object::Create("Body");
    Object& arm = Object::Create("Armature", &body.transform());
    Object& root = Object::Create("Root", &arm.transform());
    Object& tip = Object::Create("Tip", &root.transform());
    tip.transform().SetLocalPosition({0, 1, 0});
    auto& r = body.AddComponent<SkinnedMeshRenderer>();
    r.mesh = model->meshes[0].get();
    r.SetMaterials({&unlit});

    auto grab = [&] {
        world.Step(1.0f / 60);
        engine::testing::Frame f;
        EXPECT_EQ(f.Read(*rs), "");
        return f;
    };
    const engine::testing::Frame straight = grab();
    ASSERT_GT(straight.width, 0);
    EXPECT_TRUE(RedAt(straight, cam, {0, 1.8f, 0}));
    EXPECT_FALSE(RedAt(straight, cam, {-0.8f, 1.05f, 0}));

    tip.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), vec3(0, 0, 1)));
    const engine::testing::Frame bent = grab();
    EXPECT_FALSE(RedAt(bent, cam, {0, 1.8f, 0}));
    EXPECT_TRUE(RedAt(bent, cam, {-0.8f, 1.05f, 0}));
    EXPECT_TRUE(RedAt(bent, cam, {0, 0.5f, 0}));  // the root's half stays
}
