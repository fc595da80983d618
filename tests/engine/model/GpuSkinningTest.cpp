#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/model/GlbWriter.h"

using namespace engine;

namespace {

struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // rows from the top
    bool RedAt(const Camera& cam, vec3 world) const {
        vec3 s = cam.WorldToScreenPoint(world);
        const uint8_t* p =
            &px[(static_cast<size_t>(h - 1 - static_cast<int>(s.y)) * w + static_cast<int>(s.x)) * 4];
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    }
};

}  // namespace

// The vertex shader bends the bar as the CPU reference does: with the tip joint turned 90 degrees
// about Z, the upper half lies along -X at the joint's height instead of standing above it.
TEST(GpuSkinning, AJointTurnedNinetyDegreesMovesItsVerticesOnScreen) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "no display server (DISPLAY is unset); scripts/test runs this under Xvfb";
    RegisterEngineTypes();
    std::string err;
    auto model = Model::Parse("bar.glb", modeltest::SkinnedBar().Bytes(), err);
    ASSERT_TRUE(model) << err;
    World world;
    world.CreateScene("gpu skin");
    WindowOptions wo;
    wo.width = 300;
    wo.height = 300;
    wo.vsync = false;
    auto owned = RenderSystem::CreateWindowed(wo);
    if (!owned->window()) GTEST_SKIP() << "cannot open a GLES 3 window here: " << owned->error();
    RenderSystem& rs = world.AddSystem(std::move(owned));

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
        Frame f;
        EXPECT_EQ(rs.WriteScreenshotPixels(f.w, f.h, f.px), "");
        return f;
    };
    Frame straight = grab();
    ASSERT_GT(straight.w, 0);
    EXPECT_TRUE(straight.RedAt(cam, {0, 1.8f, 0}));
    EXPECT_FALSE(straight.RedAt(cam, {-0.8f, 1.05f, 0}));

    tip.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), vec3(0, 0, 1)));
    Frame bent = grab();
    EXPECT_FALSE(bent.RedAt(cam, {0, 1.8f, 0}));
    EXPECT_TRUE(bent.RedAt(cam, {-0.8f, 1.05f, 0}));
    EXPECT_TRUE(bent.RedAt(cam, {0, 0.5f, 0}));  // the root's half stays
}
