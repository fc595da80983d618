#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Object::Create is handed neither a world nor a scene, so the scene has to exist before the first
// object is made. The materials belong to the fixture; renderers hold plain pointers to them.
struct RenderScene : ::testing::Test {
    World world;
    RenderSystem* rs = nullptr;
    Material plain, outline, dead;
    void SetUp() override {
        world.CreateScene("test");
        rs = &world.AddSystem(std::make_unique<RenderSystem>());
        Object& cam = Object::Create("cam");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        plain.color = {1, 0, 0, 1};
        outline.outline = true;
        dead.color = {0.2f, 0.2f, 0.2f, 1};
    }
};

}  // namespace

// A character's parts ride their bones, and replacing every slot of the list changes every part.
TEST_F(RenderScene, SkinnedPartsFollowBonesAndTakeTheSwappedMaterials) {
    Object& body = Object::Create("Enemy");
    Object& hip = Object::Create("Hip", &body.transform());
    Object& head = Object::Create("Head", &hip.transform());
    // Each bone's position is relative to its parent: the hip is 1 above the body and the head 0.6
    // above the hip, so the head's origin is 1.6 above the body.
    hip.transform().SetLocalPosition({0, 1, 0});
    head.transform().SetLocalPosition({0, 0.6f, 0});
    auto& r = body.AddComponent<SkinnedMeshRenderer>();
    r.parts.push_back(
        {Ref<Object>(hip), PrimitiveType::Box, nullptr, {0, 0, 0}, {0, 0, 0}, {0.4f, 0.3f, 0.2f}, 0});
    r.parts.push_back({Ref<Object>(head),
                       PrimitiveType::Sphere,
                       nullptr,
                       {0, 0.1f, 0},
                       {0, 0, 0},
                       {0.25f, 0.25f, 0.25f},
                       1});
    r.SetMaterials({&plain, &plain});
    // The body moves and the head turns after the parts are attached, so the positions below must
    // come from the bones as they stand when Collect runs.
    body.transform().SetPosition({5, 0, -3});
    head.transform().SetLocalEulerAngles({0, 90, 0});

    FrameData f;
    rs->Collect(f);
    ASSERT_EQ(f.meshes.size(), 2u);
    // Column 3 of a glm matrix is its translation. The head part adds its own 0.1 offset in y: 1 +
    // 0.6 + 0.1 = 1.7. The head's turn is about Y, so it leaves an offset along Y where it was.
    EXPECT_NEAR(glm::distance(vec3(f.meshes[0].model[3]), vec3(5, 1, -3)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(vec3(f.meshes[1].model[3]), vec3(5, 1.7f, -3)), 0, 1e-5f);
    EXPECT_EQ(f.meshes[1].mesh, Mesh::Primitive(PrimitiveType::Sphere));

    // This is a copy of the slot list with one entry per slot. Changing its entries does not reach
    // the renderer until the list is handed back through SetMaterials.
    std::vector<Material*> m = r.materials();
    for (auto& slot : m)
        slot = &outline;
    r.SetMaterials(m);
    rs->Collect(f);
    for (const MeshDraw& d : f.meshes)
        EXPECT_EQ(d.material, &outline);

    head.SetActive(false);
    // The same FrameData is used again: a count of 1, rather than 2 + 1, shows that Collect
    // replaces the earlier draws instead of appending to them.
    rs->Collect(f);
    EXPECT_EQ(f.meshes.size(), 1u) << "a part on an inactive bone is hidden";
    // The renderer sits on the body and the hip is its child, so switching off the body removes
    // the remaining part too.
    body.SetActive(false);
    rs->Collect(f);
    EXPECT_TRUE(f.meshes.empty());
}

TEST_F(RenderScene, DisabledRenderersAndEmptyPrimitivesDrawNothing) {
    Object& a = Object::Create("a");
    // No primitive is chosen here, yet one mesh is collected below: a new MeshRenderer already has
    // a shape.
    auto& mr = a.AddComponent<MeshRenderer>();
    mr.materials = {&dead};
    FrameData f;
    rs->Collect(f);
    ASSERT_EQ(f.meshes.size(), 1u);
    EXPECT_EQ(f.meshes[0].material, &dead);
    mr.primitive = PrimitiveType::None;
    rs->Collect(f);
    EXPECT_TRUE(f.meshes.empty());
    // A drawable shape is put back before the renderer is disabled, so the empty list can only be
    // due to the disabled state.
    mr.primitive = PrimitiveType::Capsule;
    mr.SetEnabled(false);
    rs->Collect(f);
    EXPECT_TRUE(f.meshes.empty());
}

// Closed primitives must face outward, or back-face culling would hide their lit sides.
TEST(Primitives, FacesPointAwayFromTheCentre) {
    for (auto type :
         {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
        const Mesh* m = Mesh::Primitive(type);
        ASSERT_NE(m, nullptr);
        ASSERT_GT(m->triangleCount(), 0u);
        // Vertices are stored three per triangle without an index list, so a step of 3 visits each
        // triangle once and i / 3 is its number.
        for (size_t i = 0; i < m->positions.size(); i += 3) {
            vec3 centre = (m->positions[i] + m->positions[i + 1] + m->positions[i + 2]) / 3.0f;
            // These shapes are convex and surround the origin, so the vector from the origin to a
            // triangle's centre points outward. A positive dot product means that the normal leans
            // the same way.
            ASSERT_GT(glm::dot(m->normals[i], centre), 0)
                << "primitive " << static_cast<int>(type) << " triangle " << i / 3;
        }
    }
    // The plane and the quad are open and have no inside to face away from, so each is held to a
    // fixed axis instead: +Y for the plane and +Z for the quad.
    EXPECT_GT(Mesh::Primitive(PrimitiveType::Plane)->normals[0].y, 0.99f);
    EXPECT_GT(Mesh::Primitive(PrimitiveType::Quad)->normals[0].z, 0.99f);
}

TEST_F(RenderScene, ParticlesBurstFromSlotZeroEmitAndFallUnderGravity) {
    Object& o = Object::Create("sparks");
    auto& e = o.AddComponent<ParticleEmitter>();
    e.Clear();  // it started playing on enable
    e.duration = 0.05f;
    e.startLifetime = 0.5f;
    e.gravityModifier = 1;
    e.startSpeed = 2;
    ParticleBurst b;
    b.count = 15;
    e.SetBurst(0, b);
    // The burst is already set, but the emitter has been stopped by Clear, so stepping time must
    // not fire it.
    e.Simulate(0.01f);
    EXPECT_EQ(e.particleCount(), 0) << "a stopped emitter bursts nothing";
    e.Play();
    EXPECT_TRUE(e.isPlaying());
    e.Simulate(0.01f);
    EXPECT_EQ(e.particleCount(), 15);
    e.Emit(4);
    EXPECT_EQ(e.particleCount(), 19);
    // Particle 0 is followed across the next step. By then it is 0.11 s old, well within its 0.5 s
    // lifetime, so index 0 still refers to a live particle.
    float vy = e.particles()[0].velocity.y;
    e.Simulate(0.1f);
    // Gravity of 9.81 times the modifier 1 over 0.1 s takes 0.981 off the vertical speed.
    EXPECT_NEAR(e.particles()[0].velocity.y, vy - 0.981f, 1e-4f);
    EXPECT_FALSE(e.isPlaying()) << "a one-shot cycle ends after its duration";
    // This brings the burst particles to about 0.61 s and the four emitted ones to 0.6 s, all past
    // the 0.5 s lifetime.
    e.Simulate(0.5f);
    EXPECT_EQ(e.particleCount(), 0) << "particles die at the end of their lifetime";

    b.count = 3;
    // Setting slot 0 again replaces its burst rather than adding a second one: the replay gives 3
    // particles, not 15 + 3.
    e.SetBurst(0, b);
    e.Play();
    e.Simulate(0.01f);
    EXPECT_EQ(e.particleCount(), 3) << "a replay bursts again with the new count";
    FrameData f;
    rs->Collect(f);
    ASSERT_EQ(f.views.size(), 1u);
    EXPECT_EQ(f.views[0].transparent.vertices.size(), 3u * 6) << "one camera-facing quad per particle";
}

// A spark is drawn with its picture as a streak along its flight, as long as `stretch` seconds
// of travel; a flash linked to a smoke emitter makes the smoke emit with it, however it is fired.
TEST_F(RenderScene, ParticlesDrawTheirPictureStreakAlongTheirFlightAndTriggerTheirLinkedEmitter) {
    auto picture = std::make_unique<Sprite>(std::make_unique<Texture>(8, 32));
    Object& o = Object::Create("spark");
    o.transform().SetPosition({0, 0, -5});
    o.transform().SetEulerAngles({0, 0, -90});  // emits along +X, across the camera's view
    auto& e = o.AddComponent<ParticleEmitter>();
    e.Clear();
    // Without a spread the particle flies exactly along the emitter's axis, so the streak lies
    // along X and its extents can be compared with exact sizes.
    e.coneAngle = 0;
    e.startSpeed = 10;
    e.startSize = 0.02f;
    e.stretch = 0.05f;
    e.sprite = picture.get();
    Object& s = Object::Create("smoke");
    auto& smoke = s.AddComponent<ParticleEmitter>();
    smoke.Clear();
    e.emitWith = &smoke;
    e.withCount = 2;
    smoke.emitWith = &e;  // a loop ends at the emitter that started it
    // The call emits one spark, which makes the linked smoke emit its 2. The smoke links back to
    // the spark's emitter, and the chain has to stop there: the spark count stays 1 and the call
    // returns.
    e.Emit(1);
    EXPECT_EQ(e.particleCount(), 1);
    EXPECT_EQ(smoke.particleCount(), 2);
    // With the smoke gone, the spark's single quad accounts for all six vertices.
    smoke.Clear();
    FrameData f;
    rs->Collect(f);
    const auto& q = f.views.at(0).transparent;
    ASSERT_EQ(q.vertices.size(), 6u);
    EXPECT_EQ(q.batches.at(0).texture, picture->texture);
    // The bounds start inside out, so the first vertex sets both. The flight runs across the view
    // and the quad faces the camera, so its extents in x and y are its true length and width.
    vec3 lo(1e9f), hi(-1e9f);
    for (auto& v : q.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    EXPECT_NEAR(hi.x - lo.x, 10 * 0.05f, 1e-4f) << "the long side is the distance of `stretch` seconds";
    EXPECT_NEAR(hi.y - lo.y, 0.02f, 1e-4f) << "the short side is the particle's size";
}

TEST_F(RenderScene, LinesAreRibbonsOfTheirWidthFacingTheCamera) {
    Object& o = Object::Create("aim line");
    auto& l = o.AddComponent<LineRenderer>();
    // Two points make one segment, drawn as two triangles with six vertices. The line runs along
    // X, so its width shows up in y, from -0.1 to 0.1.
    l.positions = {{-1, 0, -5}, {1, 0, -5}};
    l.startWidth = l.endWidth = 0.2f;
    FrameData f;
    rs->Collect(f);
    ASSERT_EQ(f.views.size(), 1u);
    const auto& v = f.views[0].transparent.vertices;
    ASSERT_EQ(v.size(), 6u);
    float minY = 1e9f, maxY = -1e9f;
    for (auto& q : v) {
        minY = std::min(minY, q.position.y);
        maxY = std::max(maxY, q.position.y);
        EXPECT_NEAR(q.position.z, -5, 1e-5f) << "a line seen from the front lies in its own plane";
    }
    EXPECT_NEAR(maxY - minY, 0.2f, 1e-5f);
}

// A line with a near clip keeps out of the sphere around the camera that sees it: cut where it
// enters, drawn on beyond; wholly inside, nothing at all. The camera stands at the origin.
TEST_F(RenderScene, ALineIsNeverDrawnWithinItsNearClipOfTheCamera) {
    struct Case {
        const char* what;
        std::vector<vec3> points;
        float drawnLength;  // of the line's length, what is left outside the sphere
    };
    const std::vector<Case> cases = {
        {"flying at the camera", {{0.05f, 0, -10}, {0.05f, 0, -0.5f}}, 10 - 1.5f},
        {"passing through it", {{0.05f, 0, -6}, {0.05f, 0, 6}}, 12 - 3},
        {"passing beside it, inside the sphere",
         {{0.8f, 0, -4}, {0.8f, 0, 4}},
         8 - 2 * std::sqrt(1.5f * 1.5f - 0.64f)},
        {"wholly inside", {{0.2f, 0, -1}, {-0.2f, 0.3f, -0.6f}}, 0},
        {"well clear of it", {{3, 0, -4}, {3, 0, 4}}, 8},
    };
    Object& o = Object::Create("tracer");
    auto& l = o.AddComponent<LineRenderer>();
    l.startWidth = l.endWidth = 0.01f;
    l.nearClip = 1.5f;
    l.blend = BlendMode::Additive;
    for (const Case& c : cases) {
        l.positions = c.points;
        FrameData f;
        rs->Collect(f);
        ASSERT_EQ(f.views.size(), 1u);
        const QuadList& q = f.views[0].transparent;
        float nearest = 1e9f;
        for (const QuadVertex& v : q.vertices)
            nearest = std::min(nearest, glm::length(v.position));
        EXPECT_GE(nearest, 1.5f - 1e-4f) << c.what;
        // Each quad's long sides run along the line: the drawn length is the sum of the quads'.
        float drawn = 0;
        for (size_t i = 0; i + 5 < q.vertices.size(); i += 6)
            drawn += glm::distance(q.vertices[i].position, q.vertices[i + 1].position);
        EXPECT_NEAR(drawn, c.drawnLength, 0.03f) << c.what;
        for (const QuadBatch& b : q.batches)
            EXPECT_EQ(b.blend, BlendMode::Additive) << c.what;
    }
}

// A far line keeps its least width in pixels: at 100 m a 1 cm line would be a tenth of a pixel.
TEST_F(RenderScene, AFarLineIsDrawnAtLeastItsPixelWidth) {
    Object& o = Object::Create("tracer");
    auto& l = o.AddComponent<LineRenderer>();
    l.positions = {{-1, 0, -100}, {1, 0, -100}};
    l.startWidth = l.endWidth = 0.01f;
    l.minPixelWidth = 2;
    Screen::SetSize(540, 1170);
    FrameData f;
    rs->Collect(f);
    const CameraView& v = f.views[0];
    float minY = 1e9f, maxY = -1e9f;
    for (const QuadVertex& q : v.transparent.vertices) {
        minY = std::min(minY, q.position.y);
        maxY = std::max(maxY, q.position.y);
    }
    const float pxPerMetre = v.projection[1][1] * 1170 * 0.5f;
    EXPECT_NEAR((maxY - minY) / 100 * pxPerMetre, 2, 0.01f);
}

// A sprite is sized by its pixels per unit around its pivot, in the object's XY plane.
TEST_F(RenderScene, SpritesAreQuadsOfTheirPictureSize) {
    auto sprite = std::make_unique<Sprite>(std::make_unique<Texture>(200, 100));
    // A pivot of (0, 0) puts the picture's lower left corner on the object's position, so the quad
    // extends from there only toward the sprite's +X and +Y.
    sprite->pivot = {0, 0};
    Object& o = Object::Create("reticle");
    o.transform().SetPosition({1, 2, -3});
    o.transform().SetEulerAngles({0, 90, 0});
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = sprite.get();
    r.color = {0, 1, 0, 0.5f};
    FrameData f;
    rs->Collect(f);
    const auto& q = f.views.at(0).transparent;
    ASSERT_EQ(q.vertices.size(), 6u);
    EXPECT_EQ(q.batches.at(0).texture, sprite->texture);
    vec3 lo(1e9f), hi(-1e9f);
    for (auto& v : q.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_EQ(v.color, vec4(0, 1, 0, 0.5f));
    }
    // Turned 90 degrees about Y, the sprite's local +X runs along world -Z.
    EXPECT_NEAR(glm::distance(lo, vec3(1, 2, -5)), 0, 1e-5f);
    // The 200 x 100 texture comes out 2 x 1 units, which is 100 pixels per unit. From (1, 2, -3)
    // it runs 2 along -Z to z = -5 and 1 up to y = 3. Unlike particles and lines, the sprite keeps
    // its object's rotation and is not turned to the camera.
    EXPECT_NEAR(glm::distance(hi, vec3(1, 3, -3)), 0, 1e-5f);
}

// Headless frames gather nothing for the null back end; an explicit Collect still sees the scene.
TEST_F(RenderScene, TheNullBackEndCollectsNothing) {
    Object::Create("crate").AddComponent<MeshRenderer>();
    world.Run(2);
    EXPECT_TRUE(rs->lastFrame().meshes.empty());
    EXPECT_TRUE(rs->lastFrame().views.empty());
    FrameData f;
    rs->Collect(f);
    EXPECT_EQ(f.meshes.size(), 1u);
    EXPECT_EQ(f.views.size(), 1u);
}

// Smoke is laid over far to near, then flashes are added after all of it: a flash inside a puff
// glows through it whichever emitter is nearer or came first.
TEST_F(RenderScene, AdditiveEmittersDrawAfterLaidOverOnesWhichGoFarToNear) {
    // Makes an emitter at depth z holding two particles. With no start speed and no Simulate call
    // they do not move. The component is returned by reference so that the caller can set its
    // picture afterwards; Collect reads the picture, so setting it after Emit is in time.
    auto Emitter = [](const char* name, float z, BlendMode blend) -> ParticleEmitter& {
        Object& o = Object::Create(name);
        o.transform().SetPosition({0, 0, z});
        auto& e = o.AddComponent<ParticleEmitter>();
        e.Clear();
        e.startSpeed = 0;
        e.blend = blend;
        e.Emit(2);
        return e;
    };
    auto nearFlash = std::make_unique<Sprite>(std::make_unique<Texture>(4, 4));
    auto farSmoke = std::make_unique<Sprite>(std::make_unique<Texture>(4, 4));
    auto nearSmoke = std::make_unique<Sprite>(std::make_unique<Texture>(4, 4));
    // The emitters are created in the reverse of the expected drawing order, so the batches cannot
    // simply follow creation. Each has its own texture, which is how the batches are told apart
    // below.
    Emitter("flash", -2, BlendMode::Additive).sprite = nearFlash.get();
    Emitter("near smoke", -4, BlendMode::Alpha).sprite = nearSmoke.get();
    Emitter("far smoke", -9, BlendMode::Alpha).sprite = farSmoke.get();
    FrameData f;
    rs->Collect(f);
    const auto& b = f.views.at(0).transparent.batches;
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].texture, farSmoke->texture);
    EXPECT_EQ(b[1].texture, nearSmoke->texture);
    EXPECT_EQ(b[2].texture, nearFlash->texture);
    EXPECT_EQ(b[0].blend, BlendMode::Alpha);
    EXPECT_EQ(b[2].blend, BlendMode::Additive);
    EXPECT_EQ(b[2].count, 12u) << "one run for the emitter's two quads";
}

// The dead look swapped in over an authored material keeps its colours (darkened) and takes the
// dead material's rim, so a body on the ground loses the living enemy's rim light.
TEST_F(RenderScene, ATintSwappedInKeepsTheAuthoredColoursAndBringsItsOwnRim) {
    Material living, deadTint;
    living.color = {0.8f, 0.6f, 0.4f, 1};
    living.rim = {1, 0.7f, 0.4f};
    deadTint.color = {0.5f, 0.5f, 0.5f, 1};
    deadTint.tintsAuthored = true;
    Object& body = Object::Create("Enemy");
    auto& r = body.AddComponent<SkinnedMeshRenderer>();
    // A part with every field at its default still draws one mesh, which is enough to look at the
    // material.
    r.parts.push_back({});
    // The living material goes in before the tint, because its colours are the ones the tint
    // multiplies.
    r.SetMaterials({&living});
    FrameData f;
    rs->Collect(f);
    ASSERT_EQ(f.meshes.size(), 1u);
    EXPECT_EQ(f.meshes[0].material->rim, living.rim);
    r.SetMaterials({&deadTint});
    rs->Collect(f);
    ASSERT_EQ(f.meshes.size(), 1u);
    const Material& drawn = *f.meshes[0].material;
    // The colours are multiplied channel by channel: 0.8, 0.6 and 0.4 times 0.5 give 0.4, 0.3 and
    // 0.2. The result matches neither source material, so the draw points at a combined one.
    // Halving a float is exact, so comparing for equality works.
    EXPECT_EQ(drawn.color, (Color{0.4f, 0.3f, 0.2f, 1}));
    EXPECT_EQ(drawn.rim, vec3(0));
}
