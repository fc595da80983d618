// What each view draws of its layers (what it sees, each as detailed as its distance needs) and
// what casts into the sun's shadow map, from the frame the render system collects.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

struct CullScene : ::testing::Test {
    World world;
    RenderSystem* rs = nullptr;
    Camera* cam = nullptr;
    RenderSettings* settings = nullptr;
    Material plain, rimmed, unlit, glass;
    std::map<const Object*, std::string> names;

    void SetUp() override {
        Screen::SetSize(1080, 2340);
        world.CreateScene("cull");
        rs = &world.AddSystem(std::make_unique<RenderSystem>());
        Object& eye = Object::Create("Main Camera");
        eye.SetTag("MainCamera");
        cam = &eye.AddComponent<Camera>();  // at the origin, looking down -Z, 60 degrees tall
        Object& sun = Object::Create("Sun");
        sun.transform().SetEulerAngles({-60, 0, 0});
        sun.AddComponent<Light>();
        settings = &sun.AddComponent<RenderSettings>();
        settings->fog = true;
        settings->fogStart = 50;
        settings->fogEnd = 100;
        rimmed.rim = {0.3f, 0.3f, 0.3f};
        unlit.lit = false;
        glass.color = {1, 1, 1, 0.5f};
    }

    MeshRenderer& Box(const std::string& name, vec3 at, float size, Material& m) {
        Object& o = Object::Create(name);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(vec3(size));
        auto& r = o.AddComponent<MeshRenderer>();
        r.materials = {&m};
        return r;
    }

    FrameData Frame() {
        world.Step(1.0f / 60);
        FrameData f;
        rs->Collect(f);
        return f;
    }

    // The mesh draws of a pass by the position they are drawn at, with the mesh each is drawn with.
    static std::map<std::string, const Mesh*> ByPlace(const FrameData& f, const std::vector<PassDraw>& pass) {
        std::map<std::string, const Mesh*> out;
        for (const PassDraw& d : pass) {
            const vec3 p = vec3(f.meshes[d.index].model[3]);
            out[std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.z))] = d.mesh;
        }
        return out;
    }
};

}  // namespace

// The view leaves out what lies outside it, what is too small to cover a pixel and what the fog
// hides; a rim light shows through the fog, and see-through meshes come far to near.
TEST_F(CullScene, AViewDrawsWhatItCanSee) {
    struct Case {
        const char* name;
        vec3 at;
        float size;
        Material* material;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, -10}, 1, &plain, true},
        {"behind", {0, 0, 10}, 1, &plain, false},
        {"wide to the left", {-40, 0, -10}, 1, &plain, false},
        {"a pebble far off", {2, 0, -90}, 0.01f, &plain, false},
        {"past the fog", {0, 0, -150}, 8, &plain, false},
        {"a rim past the fog", {4, 0, -150}, 8, &rimmed, true},
        {"glass, near", {1, 0, -5}, 1, &glass, true},
        {"glass, far", {-1, 0, -20}, 1, &glass, true},
    };
    std::map<std::string, const Case*> byName;
    for (const Case& c : cases)
        Box(c.name, c.at, c.size, *c.material);
    const FrameData f = Frame();
    ASSERT_EQ(f.views.size(), 1u);
    std::vector<std::string> drawn;
    auto nameAt = [&](const PassDraw& d) {
        const vec3 p = vec3(f.meshes[d.index].model[3]);
        for (const Case& c : cases)
            if (glm::distance(p, c.at) < 1e-3f) return std::string(c.name);
        return std::string("?");
    };
    for (const PassDraw& d : f.views[0].opaque)
        drawn.push_back(nameAt(d));
    for (const PassDraw& d : f.views[0].blended)
        drawn.push_back(nameAt(d));
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (c.drawn && c.material != &glass) expected.push_back(c.name);
    expected.push_back("glass, far");  // far to near
    expected.push_back("glass, near");
    EXPECT_EQ(drawn, expected);
}

// A mesh with a far version is drawn as that where what the far version leaves out covers less
// than a pixel: farther off, or nearer when it is placed smaller, or where fog has faded it.
TEST_F(CullScene, FarVersionsStandInWhereTheirDetailIsUnderAPixel) {
    Mesh near = *Mesh::Primitive(PrimitiveType::Box), far = *Mesh::Primitive(PrimitiveType::Sphere);
    near.lowDetail = &far;
    near.lowDetailFeature = 0.03f;  // metres: under a pixel from about 61 m on this screen
    Box("near", {0, 0, -20}, 1, plain).mesh = &near;
    Box("far", {3, 0, -90}, 1, plain).mesh = &near;
    Box("far but large", {-6, 0, -90}, 4, plain).mesh = &near;
    settings->fog = false;
    FrameData f = Frame();
    auto drawn = ByPlace(f, f.views[0].opaque);
    EXPECT_EQ(drawn.at("0,-20"), &near);
    EXPECT_EQ(drawn.at("3,-90"), &far);
    EXPECT_EQ(drawn.at("-6,-90"), &near);
    settings->fog = true;  // 50 to 100 m: at 86 m a quarter of the contrast is left
    f = Frame();
    drawn = ByPlace(f, f.views[0].opaque);
    EXPECT_EQ(drawn.at("0,-20"), &near);
    EXPECT_EQ(drawn.at("-6,-90"), &far);
}

// Shadows come from the opaque lit meshes inside the sun's view around what the camera sees
// nearby, in view or not (one just behind the camera still throws its shadow forward).
TEST_F(CullScene, CastersAreTheLitMeshesInsideTheSunsView) {
    Box("ahead", {0, 0, -10}, 1, plain);
    Box("just behind", {0, 0, 3}, 1, plain);
    Box("far off", {0, 0, -200}, 8, plain);
    Box("unlit", {2, 0, -10}, 1, unlit);
    Box("glass", {-2, 0, -10}, 1, glass);
    FrameData f = Frame();
    EXPECT_GT(f.shadow.size, 0);
    auto casters = ByPlace(f, f.shadow.casters);
    EXPECT_EQ(casters.size(), 2u);
    EXPECT_TRUE(casters.count("0,-10") && casters.count("0,3"));

    rs->SetShadowMapSize(0);
    f = Frame();
    EXPECT_EQ(f.shadow.size, 0);
    EXPECT_EQ(CountFrame(f).shadowDraws, 0u) << "no shadows, no shadow pass";
}

// A skinned mesh is culled where its bones put it, not where its renderer's object stands: a body
// whose bones lie ahead is drawn though the object is behind the camera, and the other way round.
TEST_F(CullScene, ASkinnedMeshIsWhereItsBonesAre) {
    Mesh bar = Mesh::FromIndexed({{-0.2f, 0, 0}, {0.2f, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    bar.skin.jointNames = {"Bone"};
    bar.skin.inverseBind = {mat4(1)};
    bar.joints.assign(3, glm::u8vec4(0));
    bar.weights.assign(3, vec4(1, 0, 0, 0));
    bar.FinishBounds();
    auto body = [&](const char* name, vec3 object, vec3 bone) {
        Object& o = Object::Create(name);
        o.transform().SetPosition(object);
        Object& b = Object::Create("Bone", &o.transform());
        b.transform().SetPosition(bone);
        auto& r = o.AddComponent<SkinnedMeshRenderer>();
        r.mesh = &bar;
        r.SetMaterials({&plain});
    };
    body("bones ahead", {0, 0, 5}, {0, 0, -10});
    body("bones behind", {0, 0, -10}, {0, 0, 5});
    const FrameData f = Frame();
    ASSERT_EQ(f.meshes.size(), 2u);
    ASSERT_EQ(f.views[0].opaque.size(), 1u);
    const MeshDraw& d = f.meshes[f.views[0].opaque[0].index];
    EXPECT_NEAR(d.centre.z, -10, 0.6f);
}

// Batched pieces merge into one mesh per look and cell of the ground, each culled on its own, with
// a far version where a piece has one; pieces whose materials differ only in colour merge, their
// colours in the vertices. A piece that goes merges its cell again, no other.
TEST_F(CullScene, BatchesMergePerLookAndCellAndOnlyAChangedCellMergesAgain) {
    Mesh piece = *Mesh::Primitive(PrimitiveType::Box), pieceFar = *Mesh::Primitive(PrimitiveType::Quad);
    piece.lowDetail = &pieceFar;
    piece.lowDetailFeature = 0.03f;
    pieceFar.detailLevel = 1;
    Material red;
    red.color = {1, 0, 0, 1};
    auto batched = [&](vec3 at, Material& m, Mesh* mesh) {
        MeshRenderer& r = Box("piece", at, 1, m);
        r.batch = true;
        r.mesh = mesh;
        return &r;
    };
    batched({0, 0, -10}, plain, nullptr);
    batched({1, 0, -12}, red, &piece);
    MeshRenderer* later = batched({0, 0, -40}, plain, nullptr);
    batched({0, 0, -11}, rimmed, nullptr);
    FrameData f = Frame();
    const size_t box = Mesh::Primitive(PrimitiveType::Box)->triangleCount();
    std::map<std::pair<bool, int>, const MeshDraw*> cells;  // by rim and nearest edge
    for (const MeshDraw& d : f.meshes)
        cells[{d.material->rim != vec3(0), static_cast<int>(std::floor(d.mesh->boundsMax.z))}] = &d;
    ASSERT_EQ(cells.size(), 3u);
    const MeshDraw& near = *cells.at({false, -10});
    ASSERT_EQ(near.mesh->triangleCount(), 2 * box);
    EXPECT_EQ(near.material->color.ToVec4(), vec4(1));
    EXPECT_EQ(near.mesh->colors.front(), vec4(1)) << "the plain box comes first";
    EXPECT_EQ(near.mesh->colors.back(), vec4(1, 0, 0, 1)) << "the red one's colour is in its vertices";
    ASSERT_NE(near.mesh->lowDetail, nullptr) << "one of its pieces has a far version";
    EXPECT_EQ(near.mesh->lowDetail->triangleCount(), box + pieceFar.triangleCount());
    EXPECT_EQ(cells.at({false, -40})->mesh->lowDetail, nullptr);
    EXPECT_EQ(CountFrame(f).meshDraws, 3u);

    const uint32_t nearVersion = near.mesh->version;
    later->object().SetActive(false);
    f = Frame();
    EXPECT_EQ(f.meshes.size(), 2u);
    for (const MeshDraw& d : f.meshes)
        if (d.material->rim == vec3(0)) {
            EXPECT_EQ(d.mesh->version, nearVersion) << "an untouched cell merged again";
        }
}
