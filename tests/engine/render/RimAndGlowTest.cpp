// What the rim light and additive particles do to the pixels the GLES 3 back end draws.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

struct GlScene : ::testing::Test {
    World world;
    RenderSystem* rs = nullptr;
    Camera* cam = nullptr;
    std::vector<uint8_t> px;
    int w = 0, h = 0;

    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display server (DISPLAY is unset); scripts/test runs this under Xvfb";
        world.CreateScene("look");
        WindowOptions wo;
        wo.width = 200;
        wo.height = 300;
        wo.vsync = false;
        auto owned = RenderSystem::CreateWindowed(wo);
        if (!owned->window()) GTEST_SKIP() << "cannot open a GLES 3 window here: " << owned->error();
        rs = &world.AddSystem(std::move(owned));
        Object& c = Object::Create("Main Camera");
        c.SetTag("MainCamera");
        c.transform().SetPosition({0, 0, 4});
        c.transform().LookAt({0, 0, 0});
        cam = &c.AddComponent<Camera>();
        cam->fieldOfView = 40;
        Object& sun = Object::Create("Sun");
        sun.transform().SetEulerAngles({-50, -30, 0});
        sun.AddComponent<Light>();
    }

    MeshRenderer& Shape(PrimitiveType t, vec3 pos, Material& m) {
        Object& o = Object::Create("shape");
        o.transform().SetPosition(pos);
        auto& r = o.AddComponent<MeshRenderer>();
        r.primitive = t;
        r.materials = {&m};
        return r;
    }

    // Steps a frame and reads it back.
    void Draw() {
        world.Step(1.0f / 60);
        ASSERT_EQ(rs->WriteScreenshotPixels(w, h, px), "");
        rs->Present();
    }
    // The pixel a world point lands on (rows of the read-back run from the top).
    glm::ivec3 At(vec3 world) const {
        vec3 s = cam->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x * w / Screen::width()),
                  y = h - 1 - static_cast<int>(s.y * h / Screen::height());
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

}  // namespace

// The rim lights the edge of a dark figure where it turns away from the camera and leaves the part
// that faces the camera as it was.
TEST_F(GlScene, TheRimLightsTheSilhouetteAndNotTheFace) {
    Material dark;
    dark.color = {0.15f, 0.15f, 0.15f, 1};
    Shape(PrimitiveType::Sphere, {0, 0, 0}, dark);
    const vec3 centre(0, 0, 0.5f), edge(0.47f, 0, 0.17f);  // on the sphere's surface
    Draw();
    const glm::ivec3 centreBefore = At(centre), edgeBefore = At(edge);
    dark.rim = {1, 0.6f, 0.2f};
    Draw();
    EXPECT_LT(std::abs(At(centre).r - centreBefore.r), 8) << "the face toward the camera keeps its shade";
    EXPECT_GT(At(edge).r - edgeBefore.r, 60) << "the silhouette is lit by the rim's colour";
    EXPECT_GT(At(edge).r - At(edge).b, 40) << "in the rim's tint";
}

// An additive flash only adds light: over a red box it raises green and blue and keeps the red,
// where a laid-over one would replace the red with its own colour.
TEST_F(GlScene, AnAdditiveFlashBrightensWhatIsBehindIt) {
    Material red;
    red.color = {0.8f, 0.1f, 0.1f, 1};
    red.lit = false;
    Shape(PrimitiveType::Box, {0, 0, 0}, red);
    Object& o = Object::Create("flash");
    o.transform().SetPosition({0, 0, 1});
    auto& e = o.AddComponent<ParticleEmitter>();
    e.Clear();
    e.startSpeed = 0;
    e.startSize = 0.6f;
    e.startLifetime = 10;
    e.startColor = e.endColor = {0.1f, 0.5f, 0.5f, 1};
    Draw();
    const glm::ivec3 before = At({0, 0, 0.5f});
    e.blend = BlendMode::Additive;
    e.Emit(1);
    Draw();
    const glm::ivec3 after = At({0, 0, 1});
    EXPECT_GE(after.r, before.r - 2) << "the red behind stays";
    EXPECT_GT(after.g - before.g, 60);
    EXPECT_GT(after.b - before.b, 60);
}
