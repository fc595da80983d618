// What a frame costs is counted from the frame alone (the benchmarks' and the phone budget's
// measure); the GLES 3 back end must issue exactly the draw calls that count says.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/GlesWindow.h"

using namespace engine;

namespace {

constexpr int kGunLayer = 8;

// Every kind of draw: lit and unlit meshes, an outlined one, a see-through one, a second camera on
// a layer of its own, a sprite, particles and an overlay quad.
struct EveryKindOfDraw {
    Material lit, unlit, outlined, glass;
    void Build() {
        unlit.lit = false;
        outlined.outline = true;
        glass.color = {0.5f, 0.5f, 1, 0.4f};
        Object& eye = Object::Create("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0, 2, 8});
        eye.transform().LookAt({0, 0, 0});
        eye.AddComponent<Camera>().cullingMask = ~(1 << kGunLayer);
        Object& gunEye = Object::Create("Gun Camera", &eye.transform());
        auto& gun = gunEye.AddComponent<Camera>();
        gun.depth = 1;
        gun.clearFlags = CameraClear::DepthOnly;
        gun.cullingMask = 1 << kGunLayer;
        Object::Create("Sun").AddComponent<Light>();
        Shape(0, {-2, 0, 0}, lit);
        Shape(0, {0, 0, 0}, outlined);
        Shape(0, {2, 0, 0}, unlit);
        Shape(0, {0, 1, 2}, glass);
        Shape(kGunLayer, {0, -0.3f, -1}, lit);
        Object& sprite = Object::Create("sprite");
        sprite.transform().SetPosition({0, 1, 0});
        sprite.AddComponent<SpriteRenderer>();
        Object& fx = Object::Create("fx");
        auto& e = fx.AddComponent<ParticleEmitter>();
        e.looping = true;
        e.rateOverTime = 100;
    }
    static void Shape(int layer, vec3 at, Material& m) {
        Object& o = Object::Create("shape");
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        o.AddComponent<MeshRenderer>().materials = {&m};
    }
};

}  // namespace

TEST(FrameCost, CountsEveryPassOfTheFrame) {
    World w;
    w.CreateScene("cost");
    RenderSystem& rs = w.AddSystem(std::make_unique<RenderSystem>());
    EveryKindOfDraw s;
    s.Build();
    w.Step(1.0f / 60);
    FrameData f;
    rs.Collect(f);
    const FrameCost c = CountFrame(f);
    const size_t box = Mesh::Primitive(PrimitiveType::Box)->triangleCount();
    // Casters: the world view's opaque lit boxes (lit and outlined); the weapon's layer casts none.
    EXPECT_EQ(c.shadowDraws, 2u);
    EXPECT_EQ(c.shadowTriangles, 2 * box);
    EXPECT_EQ(c.meshDraws, 5u);
    const size_t quadTris =
        (f.views[0].transparent.vertices.size() + f.views[1].transparent.vertices.size()) / 3;
    // Four boxes and one outline hull in the world view, the weapon's box, sky, vignette.
    EXPECT_EQ(c.triangles, 6 * box + quadTris + 2);
}

// Through GLES 3: the back end issues what the count says, shadow pass, both views and the overlay.
TEST(FrameCost, TheBackEndIssuesWhatTheCountSays) {
    World w;
    w.CreateScene("cost");
    std::string whyNot;
    RenderSystem* rs = engine::testing::AddWindowedRenderer(w, 200, 400, whyNot);
    if (!rs) GTEST_SKIP() << whyNot;
    EveryKindOfDraw s;
    s.Build();
    const vec3 corners[4] = {{10, 10, 0}, {60, 10, 0}, {60, 60, 0}, {10, 60, 0}};
    for (int i = 0; i < 3; ++i) {
        rs->overlay().AddQuad(corners, {0, 0, 1, 1}, vec4(1), nullptr);
        w.Step(1.0f / 60);
        rs->Present();
        const FrameCost c = CountFrame(rs->lastFrame());
        EXPECT_GT(c.drawCalls, 10u);
        EXPECT_EQ(static_cast<size_t>(rs->renderer().lastDrawCalls()), c.drawCalls) << "frame " << i;
    }
}
