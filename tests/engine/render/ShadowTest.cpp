// Through GLES 3: the sun's shadow map takes its casters from around what the camera sees, so a
// post standing just behind the camera still throws its shadow onto the ground ahead, at the
// shadow map's full size and at a phone's smaller one.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/GlesWindow.h"

using namespace engine;

TEST(Shadow, APostBehindTheCameraShadowsTheGroundAhead) {
    for (int size : {1024, 512}) {
        World w;
        w.CreateScene("shadow");
        std::string whyNot;
        RenderSystem* rs = engine::testing::AddWindowedRenderer(w, 200, 400, whyNot);
        if (!rs) GTEST_SKIP() << whyNot;
        rs->SetShadowMapSize(size);
        Object& eye = Object::Create("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0, 2, 0});
        eye.transform().LookAt({0, 0, -8});
        Camera& cam = eye.AddComponent<Camera>();
        Object& sun = Object::Create("Sun");
        sun.transform().SetEulerAngles({-45, 0, 0});  // shining forward and down
        sun.AddComponent<Light>().intensity = 1;
        Material ground;
        auto place = [&](vec3 at, vec3 size) {
            Object& o = Object::Create("box");
            o.transform().SetPosition(at);
            o.transform().SetLocalScale(size);
            o.AddComponent<MeshRenderer>().materials = {&ground};
        };
        place({0, -0.1f, -10}, {40, 0.2f, 40});
        place({0, 3, 2}, {0.4f, 6, 0.4f});  // 6 m tall: its shadow reaches 6 m ahead of it
        w.Step(1.0f / 60);
        engine::testing::Frame frame;
        ASSERT_EQ(frame.Read(*rs), "");
        rs->Present();
        const glm::ivec3 shade = frame.AtScreen(cam.WorldToScreenPoint({0, 0, -3}));
        const glm::ivec3 sunlit = frame.AtScreen(cam.WorldToScreenPoint({0.8f, 0, -3}));
        EXPECT_LT(shade.g + 30, sunlit.g) << size << " texels: shade " << shade.g << ", sunlit " << sunlit.g;
    }
}
