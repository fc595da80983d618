/*
 * Loads render assets and a scene from the fixture folder and checks that authored values arrive,
 * or that the error names the problem. The fixture registers the engine's types, points the loader
 * at the folder and empties its cache before each test. Single files are checked through the asset
 * loader; the scene is loaded into a world and checked through the camera, the draws collected for
 * a frame and the emitter it builds.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

struct AssetCase {
    const char* path;
    const char* error;  // part of the expected error; empty when the file loads
};

// GoogleTest prints this path for a failing case in place of the raw bytes of the struct.
void PrintTo(const AssetCase& c, std::ostream* os) {
    *os << c.path;
}

struct RenderAssets : ::testing::TestWithParam<AssetCase> {
    void SetUp() override {
        RegisterEngineTypes();
        Assets::SetRoot(SLOWFIRE_FIXTURES_DIR);
        // Assets are shared between loads, so clearing them makes each test read its files afresh,
        // whatever ran before it.
        Assets::Clear();
    }
};

}  // namespace

TEST_P(RenderAssets, LoadOrNameTheProblem) {
    std::string error;
    Asset* a = Assets::Load(GetParam().path, &error);
    // Wrapped in a string to compare the text; comparing the bare pointer would test the address
    // instead.
    if (std::string(GetParam().error).empty()) {
        EXPECT_NE(a, nullptr) << error;
    } else {
        EXPECT_EQ(a, nullptr);
        // Looks for a part of the message, so the wording around it may change while the field or
        // reason must still be named.
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RenderAssets,
    ::testing::Values(AssetCase{"render/red.json", ""}, AssetCase{"render/bad_color.json", "colour"},
                      AssetCase{"render/bad_rim_power.json", "/rimPower: must be above 0"},
                      AssetCase{"render/tri.json", ""},
                      AssetCase{"render/bad_index.json", "past the 3 vertices"},
                      AssetCase{"render/ring.json", ""}, AssetCase{"render/bad_shape.json", "/shape"}));

// Uses the parameterised fixture for its set-up only. No parameter exists in a TEST_F, so GetParam
// must not be called here.
TEST_F(RenderAssets, AuthoredValuesArriveInTheAssets) {
    auto* m = Assets::Load<Material>("render/red.json");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color, (Color{0.9f, 0.1f, 0.1f, 1}));
    EXPECT_TRUE(m->outline);
    EXPECT_EQ(m->outlineColor, (Color{1, 0.8f, 0, 1}));
    EXPECT_EQ(m->rim, vec3(1, 0.5f, 0.25f));
    EXPECT_EQ(m->rimPower, 3);
    auto* mesh = Assets::Load<Mesh>("render/tri.json");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->triangleCount(), 1u);
    EXPECT_EQ(mesh->normals[0], vec3(0, 0, 1));
    auto* ring = Assets::Load<Sprite>("render/ring.json");
    ASSERT_NE(ring, nullptr);
    // The pixel lookup below uses 64 as the row length, so a different width has to stop the test
    // first.
    ASSERT_EQ(ring->texture->width, 64);
    auto alphaAt = [&](int x, int y) {
        // Pixels are stored row by row with four bytes each, alpha last. For (32, 60) the index is
        // (60 * 64 + 32) * 4 + 3 = 15491.
        return ring->texture->pixels[(static_cast<size_t>(y) * 64 + x) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(32, 32), 0) << "a ring is hollow";
    EXPECT_EQ(alphaAt(32, 60), 255);
    EXPECT_EQ(alphaAt(0, 0), 0);
}

// Every render component reads its authored fields from a scene file.
TEST_F(RenderAssets, SceneFileBuildsCamerasCharactersAndEmitters) {
    World world;
    // Content support and the render system are both in place before the scene is loaded and its
    // draws are collected.
    InstallContent(world);
    RenderSystem& rs = world.AddSystem(std::make_unique<RenderSystem>());
    ASSERT_EQ(world.LoadSceneNow("render/scene.json"), "");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 80);
    EXPECT_EQ(cam->clearFlags, CameraClear::SolidColor);
    FrameData f;
    rs.Collect(f);
    // Stops here on a wrong count, because the second draw is indexed below.
    ASSERT_EQ(f.meshes.size(), 3u);
    const Material* red = Assets::Load<Material>("render/red.json");
    for (const MeshDraw& d : f.meshes)
        EXPECT_EQ(d.material, red);
    // Column 3 of the model matrix is its translation, here the place where the head part ends up
    // in the world.
    EXPECT_NEAR(glm::distance(vec3(f.meshes[1].model[3]), vec3(2, 1.9f, -4)), 0, 1e-5f)
        << "head part rides the head bone";
    ParticleEmitter* e = nullptr;
    for (Object* o : world.objects())
        if (o->name() == "Hit") e = o->GetComponent<ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    // Loading the scene must not start this emitter; its burst and blend settings are read while
    // it is idle.
    EXPECT_FALSE(e->isPlaying());
    EXPECT_EQ(e->GetBurst(0).count, 12);
    EXPECT_EQ(e->blend, BlendMode::Additive);
}
