/*
 * Takes glTF binaries from bytes to a skinned mesh moved by a clip. The tests start from
 * SkinnedBar's document, some alter its JSON, and most parse the resulting bytes in memory. Good
 * files are checked as model data, as assets loaded by path, as objects made in a world and as a
 * skin that follows its joints. Bad files must give no model and an error that starts with the
 * file's name. Renderers and players get raw pointers into the Model, so it has to outlive the
 * world that uses them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/Engine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/model/ModelInstance.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/model/GlbWriter.h"

using namespace engine;
using modeltest::GlbWriter;
using modeltest::SkinnedBar;
using json = nlohmann::json;

namespace {

// Bytes() builds header, padding and chunks from the document as it stands now, so changes to
// w.doc must come before this call. No file is opened: "bar.glb" is the name that errors begin
// with.
std::unique_ptr<Model> Parse(const GlbWriter& w, std::string& error) {
    return Model::Parse("bar.glb", w.Bytes(), error);
}

// The tolerance is absolute and applies to each component; it absorbs the rounding of rotations
// and matrix products.
void ExpectNear(vec3 a, vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(GltfModel, ReadsASkinnedMeshItsHierarchyAndItsClip) {
    std::string err;
    auto m = Parse(SkinnedBar(), err);
    // ASSERT, since the lines below dereference m.
    ASSERT_TRUE(m) << err;
    // The file's child order, not index order.
    ASSERT_EQ(m->roots, std::vector<int>({0}));
    EXPECT_EQ(m->nodes[0].children, std::vector<int>({5, 1, 3, 4}));
    // The path joins the names from the root down. The clip's curves below carry the same path,
    // which ties them to this node.
    EXPECT_EQ(m->nodes[2].path, "Armature/Root/Tip");
    ExpectNear(m->nodes[2].translation, {0, 1, 0});

    ASSERT_EQ(m->meshes.size(), 1u);
    const Mesh& bar = *m->meshes[0];
    // The writer stores 6 shared vertices and 12 indices (2 quads x 2 triangles x 3); here there
    // is one vertex per index.
    EXPECT_EQ(bar.positions.size(), 12u);  // two quads, flat: three vertices per triangle
    EXPECT_TRUE(bar.skinned());
    EXPECT_EQ(bar.skin.jointNames, std::vector<std::string>({"Root", "Tip"}));
    // Matrices are indexed by column, then row: joint 1, column 3, row 1 is the y translation, -1
    // because Tip sits 1 m up.
    EXPECT_FLOAT_EQ(bar.skin.inverseBind[1][3][1], -1);
    // red vertex colour times the material's base colour, both from linear to display values
    EXPECT_FLOAT_EQ(bar.colors[0].r, 1);
    EXPECT_FLOAT_EQ(bar.colors[0].g, 0);
    EXPECT_FLOAT_EQ(bar.colors[0].b, 0);
    // Linear 0.5 becomes 1.055 * 0.5^(1/2.4) - 0.055 = 0.7354. 0 and 1 are the same on both
    // scales, so this is the check that shows the conversion.
    EXPECT_NEAR(m->materials[0]->color.g, 0.7354f, 1e-3f);

    ASSERT_EQ(m->animations.size(), 1u);
    const AnimationClip& bend = *m->animations[0];
    EXPECT_FLOAT_EQ(bend.length, 1);
    // The single rotation channel becomes four curves, one per quaternion component, in the order
    // x, y, z, w.
    ASSERT_EQ(bend.curves.size(), 4u);
    EXPECT_EQ(bend.curves[0].path, "Armature/Root/Tip");
    EXPECT_EQ(bend.curves[0].target, ClipTarget::LocalQuaternion);
    EXPECT_NEAR(bend.curves[3].Evaluate(1), 0.7071f, 1e-4f);  // w
}

// The bar with a far version: "Bar_LOD1", the same strip bound to the same joints, on node Second.
GlbWriter BarWithFarVersion() {
    GlbWriter w = SkinnedBar();
    // A copy, so the new name leaves mesh 0 as "Bar". It keeps the same accessor indices, so no
    // vertex data is added.
    json far = w.doc["meshes"][0];
    far["name"] = "Bar_LOD1";
    w.doc["meshes"].push_back(far);
    w.doc["nodes"][4]["mesh"] = 1;
    w.doc["nodes"][4]["skin"] = 0;
    return w;
}

TEST(GltfModel, AFarVersionStandsInForItsMeshAndIsNoNodeOfItsOwn) {
    std::string err;
    auto m = Parse(BarWithFarVersion(), err);
    ASSERT_TRUE(m) << err;
    ASSERT_EQ(m->meshes.size(), 2u);
    // The near mesh points to the far one inside the same model, and the size at which to switch
    // is kept on the near mesh too. The far mesh ends the chain with null.
    EXPECT_EQ(m->meshes[0]->lowDetail, m->meshes[1].get());
    EXPECT_FLOAT_EQ(m->meshes[0]->lowDetailFeature, Model::kFarFeatures[0]);
    EXPECT_EQ(m->meshes[1]->lowDetail, nullptr);
    EXPECT_EQ(m->meshes[1]->detailLevel, 1);

    World world;
    world.CreateScene("model");
    Object& root = InstantiateModel(*m);
    std::vector<std::string> names;
    // The root is left out because it stands for the whole model and not for one of the file's
    // nodes.
    for (Object* o : world.objects())
        if (o != &root) names.push_back(o->name());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Bar"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Second"), 0) << "the far version's node is not made";
}

TEST(GltfModel, PartsAreAssetsByPathAndAMissingPartSaysSo) {
    RegisterEngineTypes();
    // Cleared before and after, so parts loaded by another test do not answer here and these do
    // not stay behind.
    Assets::Clear();
    const std::string dir = ::testing::TempDir();
    const auto bytes = SkinnedBar().Bytes();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the first Load reads it. Binary mode keeps newline bytes as they are.
    std::ofstream(dir + "/bar.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string err;
    // The part after '#' is the kind of part and its name in the file.
    auto* mesh = Assets::Load<Mesh>(dir + "/bar.glb#meshes/Bar", &err);
    ASSERT_NE(mesh, nullptr) << err;
    EXPECT_EQ(mesh->path(), dir + "/bar.glb#meshes/Bar");
    EXPECT_NE(Assets::Load<AnimationClip>(dir + "/bar.glb#animations/Bend", &err), nullptr) << err;
    EXPECT_NE(Assets::Load<Material>(dir + "/bar.glb#materials/Paint", &err), nullptr) << err;
    EXPECT_EQ(Assets::Load(dir + "/bar.glb#animations/Wave", &err), nullptr);
    // Searched for anywhere in the text, since the message may begin with the temporary
    // directory's path.
    EXPECT_NE(err.find("has no part 'animations/Wave'"), std::string::npos) << err;
    Assets::Clear();
}

// The clip plays through the animator's ordinary path; the bent joint moves its vertices as the
// skinning math says: the tip row turns 90 degrees about the joint 1 m up, to x = -1.
TEST(GltfModel, AClipTurnsAJointAndTheSkinFollowsIt) {
    RegisterEngineTypes();
    std::string err;
    auto m = Parse(SkinnedBar(), err);
    ASSERT_TRUE(m) << err;
    // Declared after m, so it is destroyed first and its renderer and player never outlive the
    // mesh and clip they point to.
    World world;
    InstallAnimation(world, EngineOptions{});
    world.CreateScene("skin");
    Object& body = Object::Create("Body");
    // The names and nesting below Body must spell the clip's path, Armature/Root/Tip, and include
    // the skin's joint names, Root and Tip.
    Object& arm = Object::Create("Armature", &body.transform());
    Object& root = Object::Create("Root", &arm.transform());
    Object& tip = Object::Create("Tip", &root.transform());
    // Matches Tip's inverse bind matrix, which moves y by -1, so at rest the two cancel.
    tip.transform().SetLocalPosition({0, 1, 0});
    // Away from the origin, so the checks show that the skinned points are in world space.
    body.transform().SetPosition({5, 0, 0});
    auto& r = body.AddComponent<SkinnedMeshRenderer>();
    r.mesh = m->meshes[0].get();
    auto& player = body.AddComponent<ClipPlayer>();
    player.clips = {m->animations[0].get()};

    std::vector<mat4> joints;
    ASSERT_TRUE(r.JointMatrices(joints));
    const Mesh& bar = *r.mesh;
    size_t top = 0;  // a vertex of the tip row, at (-0.1 or 0.1, 2, 0)
    // The rows are at y = 0, 1 and 2, so 1.5 picks out the last one.
    while (bar.positions[top].y < 1.5f)
        ++top;
    // At rest the joints add nothing but Body's own 5 m along x.
    ExpectNear(SkinnedMeshRenderer::SkinPoint(bar, top, joints), bar.positions[top] + vec3(5, 0, 0));

    player.Play(0);
    // 70 steps of 1/60 s are about 1.17 s, past the clip's 1 s, so the pose must hold at the last
    // key instead of starting again.
    for (int i = 0; i < 70; ++i)
        world.Step(1.0f / 60);
    const quat q = tip.transform().localRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 90, 0.01f);
    ASSERT_TRUE(r.JointMatrices(joints));
    const vec3 p = bar.positions[top];
    // Relative to Tip the vertex is (p.x, 1); a 90 degree turn about Z makes that (-1, p.x).
    // Adding Tip's height of 1 and Body's 5 gives (4, 1 + p.x), so p.x = 0.1 ends at (4, 1.1, 0).
    ExpectNear(SkinnedMeshRenderer::SkinPoint(bar, top, joints), vec3(5 - 1, 1 + p.x, 0));
    // the lower row stays with the unturned root
    ExpectNear(SkinnedMeshRenderer::SkinPoint(bar, 0, joints), bar.positions[0] + vec3(5, 0, 0));
}

TEST(GltfModel, ARendererWithoutItsBonesDrawsNothingAndSaysWhichIsMissing) {
    RegisterEngineTypes();
    std::string err;
    auto m = Parse(SkinnedBar(), err);
    ASSERT_TRUE(m) << err;
    World world;
    world.AddSystem(std::make_unique<RenderSystem>());
    world.CreateScene("skin");
    Object& body = Object::Create("Body");
    // Root sits directly below Body without an Armature and is not the bone reported, so bones are
    // found by name and not by full path. Tip is left out on purpose.
    Object::Create("Root", &body.transform());
    auto& r = body.AddComponent<SkinnedMeshRenderer>();
    r.mesh = m->meshes[0].get();
    std::vector<std::string> logged;
    // The sink refers to the local vector logged, so the previous one must be put back before this
    // test returns; that is done ahead of the ASSERT, which could return early.
    auto prev = Log::SetSink([&](LogLevel, std::string_view s) { logged.emplace_back(s); });
    FrameData frame;
    world.GetSystem<RenderSystem>()->Collect(frame);
    // Collected twice to show that the message is logged once and not again with each frame.
    world.GetSystem<RenderSystem>()->Collect(frame);
    Log::SetSink(prev);
    EXPECT_TRUE(frame.meshes.empty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("no bone 'Tip' below 'Body'"), std::string::npos) << logged[0];
}

namespace {

struct BadFile {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything; all they
    // change is the writer passed in.
    void (*spoil)(GlbWriter&);
    const char* error;  // expected after "bar.glb: "
};
// GoogleTest finds this through the argument's namespace, so it must stay beside BadFile. It makes
// a failing case print its description instead of raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.what;
}

class BadGlb : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadGlb, IsOneErrorNamingTheFileAndTheProblem) {
    GlbWriter w = SkinnedBar();
    GetParam().spoil(w);
    std::string err;
    EXPECT_EQ(Parse(w, err), nullptr);
    // rfind with position 0 can match only at the start, so this is a prefix test; whatever
    // follows the expected text is left open.
    EXPECT_EQ(err.rfind(std::string("bar.glb: ") + GetParam().error, 0), 0u) << err;
}

// Each case spoils a fresh SkinnedBar, so none depends on another. Expected texts that stop at "("
// or after a colon leave out the detail that follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadGlb,
    ::testing::Values(
        BadFile{"version", [](GlbWriter& w) { w.doc["asset"]["version"] = "1.0"; },
                "/asset/version: '1.0', expected 2.0"},
        BadFile{"no position",
                [](GlbWriter& w) { w.doc["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); },
                "/meshes/0/primitives/0/attributes: no POSITION"},
        BadFile{"index past the vertices",
                [](GlbWriter& w) {
                    // Adds a new accessor and points the primitive at it. The strip has 6
                    // vertices, so 5 is the highest valid index.
                    w.doc["meshes"][0]["primitives"][0]["indices"] = w.Accessor({0, 1, 9}, "SCALAR", 1, 5123);
                },
                "/meshes/0/primitives/0/indices: index 9 is past the 6 vertices"},
        BadFile{"joint past the skin",
                [](GlbWriter& w) {
                    w.doc["skins"][0]["joints"] = {1};
                    // The accessor still holds two matrices, so it goes as well, leaving the joint
                    // number as the problem. The tip row uses joint 1, while a skin with one joint
                    // has just joint 0.
                    w.doc["skins"][0].erase("inverseBindMatrices");
                },
                "/meshes/0/primitives/0/attributes/JOINTS_0: joint 1 is past the skin's 1"},
        BadFile{"accessor past its view", [](GlbWriter& w) { w.doc["accessors"][0]["count"] = 600; },
                "/accessors/0: 600 elements do not fit in buffer view 0"},
        BadFile{"accessor past its view by a huge offset",
                [](GlbWriter& w) { w.doc["accessors"][0]["byteOffset"] = 18446744073709551000ull; },
                "/accessors/0: "},
        BadFile{"buffer view past the chunk by a huge offset",
                [](GlbWriter& w) { w.doc["bufferViews"][0]["byteOffset"] = 18446744073709551000ull; },
                "/bufferViews/0: bytes "},
        BadFile{"an index that is a float too large for any integer",
                [](GlbWriter& w) { w.doc["meshes"][0]["primitives"][0]["indices"] = 5e26; },
                "a value of the wrong type ("},
        BadFile{"all-zero accessor of a vast count",
                [](GlbWriter& w) {
                    // In glTF an accessor without a buffer view is all zeros and takes no bytes
                    // from the file, so the file's size cannot limit its count; a fixed maximum
                    // has to.
                    w.doc["accessors"][0].erase("bufferView");
                    w.doc["accessors"][0]["count"] = 1000000000000ull;
                },
                "/accessors/0/count: 1000000000000 elements, more than the 16777216 a model may have"},
        BadFile{"external buffer",
                [](GlbWriter& w) {
                    // Bytes() adds its own buffers entry only when there is none, so this one is
                    // written out as given.
                    w.doc["buffers"] = json::array({{{"byteLength", 4}, {"uri", "bar.bin"}}});
                },
                "/buffers/0: external buffer files are not read (export a .glb)"},
        BadFile{"morph weights",
                [](GlbWriter& w) { w.doc["animations"][0]["channels"][0]["target"]["path"] = "weights"; },
                "/animations/0/channels/0/target/path: morph-target weights are not animated"},
        BadFile{"keys against values",
                [](GlbWriter& w) {
                    // Three key times now stand against the two rotations that the sampler's
                    // output still holds.
                    w.doc["animations"][0]["samplers"][0]["input"] = w.Accessor({0, 0.5f, 1}, "SCALAR", 1);
                },
                "/animations/0/channels/0 (sampler 0): 3 key times but 2 values"},
        BadFile{"twice a child",
                [](GlbWriter& w) {
                    // Armature already lists node 3 as a child, so Root becomes its second parent.
                    w.doc["nodes"][1]["children"] = {2, 3};
                },
                "/nodes/3: is a child of two nodes"},
        BadFile{"a value of the wrong type", [](GlbWriter& w) { w.doc["nodes"][0]["name"] = 5; },
                "a value of the wrong type ("},
        BadFile{"float indices that are no number",
                [](GlbWriter& w) {
                    // Without a component type the accessor holds floats. Comparisons with NaN are
                    // false, so a bare "index >= count" test would let it through.
                    w.doc["meshes"][0]["primitives"][0]["indices"] = w.Accessor({0, 1, NAN}, "SCALAR", 1);
                },
                "/meshes/0/primitives/0/indices: index nan is past the 6 vertices"},
        BadFile{"a far version of a mesh the file lacks",
                [](GlbWriter& w) { w.doc["meshes"][0]["name"] = "Rod_LOD1"; },
                "/meshes/0: 'Rod_LOD1' is the far version of a mesh 'Rod' the file lacks"},
        BadFile{"a far version bound to other joints",
                [](GlbWriter& w) {
                    json far = w.doc["meshes"][0];
                    far["name"] = "Bar_LOD1";
                    // Taking the joints and weights off the copy leaves "Bar" skinned and its far
                    // version not. Node 4 gets the mesh without a skin.
                    for (auto& prim : far["primitives"]) {
                        prim["attributes"].erase("JOINTS_0");
                        prim["attributes"].erase("WEIGHTS_0");
                    }
                    w.doc["meshes"].push_back(far);
                    w.doc["nodes"][4]["mesh"] = 1;
                },
                "/meshes/1: 'Bar_LOD1' is not bound to the joints of 'Bar'"},
        BadFile{"float joints that are no number",
                [](GlbWriter& w) {
                    // 24 is 6 vertices x 4 joints. Element 5 is the second slot of vertex 1, whose
                    // weight is 0, so a bad joint number is refused even where it would not move
                    // the vertex.
                    std::vector<float> joints(24, 0);
                    joints[5] = NAN;
                    w.doc["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] =
                        w.Accessor(joints, "VEC4", 4);
                },
                "/meshes/0/primitives/0/attributes/JOINTS_0: joint nan is past the skin's"}));

TEST(GltfModel, NotAGlbAndACutFileAreClearErrors) {
    std::string err;
    // 40 bytes are more than the 12-byte header and a chunk header need, so the magic is what
    // fails and not the length.
    EXPECT_EQ(Model::Parse("x.glb", std::vector<uint8_t>(40, 'x'), err), nullptr);
    EXPECT_EQ(err, "x.glb: not a glTF binary (a .glb starts with the magic \"glTF\")");
    auto bytes = SkinnedBar().Bytes();
    // The first half keeps the magic and the header's total length, which now promises more bytes
    // than there are.
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(Model::Parse("x.glb", bytes, err), nullptr);
    EXPECT_EQ(err.rfind("x.glb: file is cut short", 0), 0u) << err;
}

}  // namespace
