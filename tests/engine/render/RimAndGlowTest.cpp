// What the rim light and additive particles do to the pixels the GLES 3 back end draws.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/GlesWindow.h"

using namespace engine;
using engine::testing::Frame;

namespace {

struct GlScene : ::testing::Test {
    World world;
    RenderSystem* rs = nullptr;
    Camera* cam = nullptr;
    Frame frame;

    void SetUp() override {
        world.CreateScene("look");
        std::string whyNot;
        rs = engine::testing::AddWindowedRenderer(world, 200, 300, whyNot);
        if (!rs) GTEST_SKIP() << whyNot;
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
        ASSERT_EQ(frame.Read(*rs), "");
        rs->Present();
    }
    // The pixel a world point lands on.
    glm::ivec3 At(vec3 world) const { return frame.AtScreen(cam->WorldToScreenPoint(world)); }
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

// A glowing flash lights a soft disc around itself, out past its own edge, only where the frame's
// quality has glow.
TEST_F(GlScene, AGlowingParticleLightsAroundItselfWhereTheQualityHasGlow) {
    cam->clearFlags = CameraClear::SolidColor;
    cam->clearColor = {0, 0, 0, 1};
    Object& o = Object::Create("flash");
    auto& e = o.AddComponent<ParticleEmitter>();
    e.Clear();
    e.startSpeed = 0;
    e.startSize = 0.2f;
    e.startLifetime = 10;
    e.startColor = e.endColor = {1, 0.8f, 0.4f, 1};
    e.blend = BlendMode::Additive;
    e.glowSize = 5;
    e.glowStrength = 0.6f;
    e.Emit(1);
    const vec3 beside(0.2f, 0, 0);  // twice the particle's radius out
    rs->quality().glow = false;
    Draw();
    const glm::ivec3 plain = At(beside);
    rs->quality().glow = true;
    Draw();
    const glm::ivec3 glowing = At(beside);
    EXPECT_LT(plain.r, 12) << "no light beyond the particle without glow";
    EXPECT_GT(glowing.r - plain.r, 25) << "the glow lights around the particle";
    EXPECT_GT(glowing.r, glowing.b) << "in the particle's own warm colour";
}

// With samples the scene's edges are antialiased, and the frame read back is the resolved one:
// a white square turned on black leaves in-between greys along its edges, where a frame drawn
// straight into the screen has almost none.
TEST_F(GlScene, MultisamplingSmoothsEdgesAndIsResolvedForTheReadBack) {
    cam->clearFlags = CameraClear::SolidColor;
    cam->clearColor = {0, 0, 0, 1};
    Material white;
    white.lit = false;
    white.fog = false;
    Shape(PrimitiveType::Box, {0, 0, 0}, white).transform().SetEulerAngles({0, 0, 27});
    auto greys = [this] {
        int n = 0;
        for (size_t i = 0; i < frame.rgba.size(); i += 4)
            n += frame.rgba[i] > 30 && frame.rgba[i] < 225;
        return n;
    };
    rs->quality().msaaSamples = 0;
    Draw();
    const int straight = greys();
    EXPECT_EQ(rs->renderer().lastSamples(), 0);
    rs->quality().msaaSamples = 4;
    Draw();
    if (rs->renderer().lastSamples() == 0) GTEST_SKIP() << "this GPU offers no multisampled framebuffer";
    EXPECT_GE(rs->renderer().lastSamples(), 2);
    EXPECT_GT(greys(), straight + 100) << "the edges' pixels blend the square into the black";
    EXPECT_GT(At({0, 0, 0.5f}).r, 240) << "the inside is still white: the samples were resolved";
}
