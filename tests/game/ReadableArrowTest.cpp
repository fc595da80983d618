// An arrow stays readable far off: its girth grows so its shaft covers at least six pixels of a
// 540 x 1170 screen, and near by (on the string, up close) it keeps its own size; headless runs
// leave it alone. The shipped arrows carry it, sized by their model's own shaft.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "engine/Engine.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "weapons/ReadableAtRange.h"

namespace {

using engine::vec3;

// A back end that draws nothing yet counts as drawing, as a window's does.
class Drawn final : public engine::Renderer {
  public:
    void Draw(const engine::FrameData&) override {}
    bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
    const char* name() const override { return "drawn"; }
};

class ReadableArrow : public ::testing::Test {
  protected:
    std::unique_ptr<engine::World> world;
    engine::Camera* cam = nullptr;

    void Start(bool drawn) {
        world.reset();
        engine::Assets::Clear();
        world = std::make_unique<engine::World>();
        engine::Screen::SetSize(540, 1170);
        engine::EngineOptions o;
        engine::InitEngine(*world, o);
        RegisterGameTypes();
        if (drawn)
            world->AddSystem(std::make_unique<engine::RenderSystem>(nullptr, std::make_unique<Drawn>()));
        world->CreateScene("arrows");
        engine::Object& eye = engine::Object::Create("Main Camera");
        eye.SetTag("MainCamera");
        cam = &eye.AddComponent<engine::Camera>();  // at the origin, looking down -z
    }
    void TearDown() override {
        world.reset();
        engine::Screen::SetSize(1080, 2340);
        engine::Assets::Clear();
    }

    // Pixels across the shaft of `r` as the camera sees it now.
    float ShaftPixels(const ReadableAtRange& r) const {
        const float d = glm::distance(r.transform().position(), cam->transform().position());
        const float seen = 2 * d * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
        return r.across * r.transform().lossyScale().x * 1170.0f / seen;
    }
};

TEST_F(ReadableArrow, ItsGirthGrowsJustEnoughFarOffAndNeverNearBy) {
    Start(true);
    struct Case {
        float fov, distance;
        float scale;  // expected; 0: "just enough for six pixels"
    };
    const Case cases[] = {
        {60, 5, 0},    {80, 5, 0}, {60, 8, 0},  // far: grown to six pixels
        {80, 0.5f, 1}, {60, 2, 1},              // near: as modelled
        {80, 40, 4},                            // very far: no more than four times
    };
    for (const Case& c : cases) {
        cam->fieldOfView = c.fov;
        engine::Object& o = engine::Object::Create("arrow");
        o.transform().SetPosition({0.3f, 0, -c.distance});
        o.transform().SetLocalScale({1, 1, 1});
        auto& r = o.AddComponent<ReadableAtRange>();
        world->Step(1.0f / 60);
        const vec3 s = o.transform().localScale();
        const std::string at = std::to_string(c.fov) + " deg, " + std::to_string(c.distance) + " m";
        EXPECT_FLOAT_EQ(s.z, 1) << at << ": its length is its own";
        EXPECT_FLOAT_EQ(s.x, s.y) << at;
        if (c.scale > 0) {
            EXPECT_NEAR(s.x, c.scale, 1e-4f) << at;
        } else {
            EXPECT_GT(s.x, 1) << at;
            EXPECT_NEAR(ShaftPixels(r), r.minPixels, 0.05f) << at;
        }
        engine::Destroy(&o);
        world->Step(1.0f / 60);
    }
}

TEST_F(ReadableArrow, TheShippedArrowsShaftIsSixPixelsAcrossAtFiveMetresAndHeadlessRunsLeaveItAlone) {
    for (const bool drawn : {true, false}) {
        Start(drawn);
        cam->fieldOfView = 60;
        for (const char* file : {"templates/weapons/arrow.json", "templates/weapons/bow_projectile.json"}) {
            const engine::Template* t = engine::Assets::LoadTemplate(file);
            ASSERT_NE(t, nullptr) << file;
            engine::Object* a = engine::Instantiate(t, vec3(0, 0, -5), engine::quat(1, 0, 0, 0));
            ASSERT_NE(a, nullptr) << file;
            if (auto* rb = a->GetComponent<engine::Rigidbody>()) rb->isKinematic = true;  // it stays at 5 m
            world->Step(1.0f / 60);
            ReadableAtRange* r = a->GetComponentInChildren<ReadableAtRange>();
            ASSERT_NE(r, nullptr) << file;
            // Its `across` is the model's own shaft: the slimmest the mesh is between the vanes
            // and the head, where only the shaft, its ferrule and the head's base have corners.
            const auto* mr = r->object().GetComponent<engine::MeshRenderer>();
            ASSERT_NE(mr, nullptr) << file;
            float shaft = 1;
            for (const vec3& p : mr->drawnMesh()->positions)
                if (p.z < -0.25f && p.z > -0.745f) shaft = std::min(shaft, 2 * std::hypot(p.x, p.y));
            EXPECT_NEAR(r->across, shaft, 0.15f * shaft) << file;
            if (drawn) {
                EXPECT_GE(ShaftPixels(*r), 6 * 0.99f) << file;
            } else {
                EXPECT_FLOAT_EQ(r->transform().localScale().x, 1) << file << ": headless, it is left alone";
            }
            engine::Destroy(a);
        }
    }
}

}  // namespace
