#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

struct CameraFixture : ::testing::Test {
    World world;
    Camera* cam = nullptr;
    void SetUp() override {
        world.CreateScene("test");
        Screen::SetSize(1081, 2341);
        Object& o = Object::Create("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetPosition({3, 1.7f, -2});
        o.transform().SetEulerAngles({12, 35, 0});
        cam = &o.AddComponent<Camera>();
        cam->fieldOfView = 80;
        cam->nearClipPlane = 0.3f;
        cam->farClipPlane = 500;
    }
    void TearDown() override { Screen::SetSize(1080, 2340); }
};

}  // namespace

// Every ray must land back on its own screen point through the matrices used for drawing.
TEST_F(CameraFixture, ScreenPointToRayMatchesTheDrawingProjection) {
    const vec3 points[] = {{0, 0, 0},      {1081, 0, 0},         {0, 2341, 0}, {1081, 2341, 0},
                           {540, 1170, 0}, {540.5f, 1170.5f, 0}, {1, 2340, 0}, {900, 37, 5}};
    mat4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
    vec3 forward = cam->transform().forward();
    for (vec3 p : points) {
        SCOPED_TRACE(testing::Message() << "screen point " << p.x << ", " << p.y);
        Ray r = cam->ScreenPointToRay(p);
        EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(r.origin - cam->transform().position(), forward), cam->nearClipPlane, 1e-4f);
        for (float t : {0.0f, 1.0f, 100.0f}) {
            vec4 clip = viewProj * vec4(r.GetPoint(t), 1);
            vec2 ndc = vec2(clip) / clip.w;
            EXPECT_NEAR((ndc.x + 1) * 0.5f * 1081, p.x, 0.01f);
            EXPECT_NEAR((ndc.y + 1) * 0.5f * 2341, p.y, 0.01f);
        }
        vec3 back = cam->WorldToScreenPoint(r.GetPoint(100));
        EXPECT_NEAR(back.x, p.x, 0.05f);
        EXPECT_NEAR(back.y, p.y, 0.05f);
    }
}

// A kick or shake moves the drawn view only: rays and screen points are those of the transform.
TEST_F(CameraFixture, ViewOffsetsMoveTheDrawnViewAndNeverTheRays) {
    const vec3 aim{700, 1500, 0};
    const Ray before = cam->ScreenPointToRay(aim);
    const vec3 target = before.GetPoint(40);
    cam->viewRotationOffset = glm::angleAxis(glm::radians(2.0f), vec3(1, 0, 0));
    cam->viewPositionOffset = {0.05f, -0.02f, 0};
    const Ray after = cam->ScreenPointToRay(aim);
    EXPECT_NEAR(glm::distance(after.origin, before.origin), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(after.direction, before.direction), 0.0f, 1e-6f);
    const vec3 screen = cam->WorldToScreenPoint(target);
    EXPECT_NEAR(screen.x, aim.x, 0.05f) << "screen points follow the transform, not the drawn view";
    EXPECT_NEAR(screen.y, aim.y, 0.05f);
    // The drawn view does move: the target leaves the aim on screen by a visible amount.
    vec4 clip = cam->projectionMatrix() * cam->drawnWorldToCameraMatrix() * vec4(target, 1);
    const vec2 drawn = (vec2(clip) / clip.w + 1.0f) * 0.5f * vec2(1081, 2341);
    EXPECT_GT(glm::distance(drawn, vec2(aim)), 20.0f);
    cam->viewRotationOffset = quat(1, 0, 0, 0);
    cam->viewPositionOffset = vec3(0);
    EXPECT_EQ(cam->drawnWorldToCameraMatrix(), cam->worldToCameraMatrix());
}

// Independent of the matrices: the top edge is half the vertical field of view above forward,
// and the side edges follow the aspect ratio.
TEST_F(CameraFixture, EdgesOfTheScreenSpanTheFieldOfView) {
    vec3 f = cam->transform().forward();
    auto angle = [&](vec3 sp) {
        return glm::degrees(std::acos(glm::dot(cam->ScreenPointToRay(sp).direction, f)));
    };
    EXPECT_NEAR(angle({540.5f, 2341, 0}), 40.0f, 1e-3f);
    EXPECT_NEAR(angle({540.5f, 0, 0}), 40.0f, 1e-3f);
    float half = glm::degrees(std::atan(std::tan(glm::radians(40.0f)) * 1081.0f / 2341.0f));
    EXPECT_NEAR(angle({1081, 1170.5f, 0}), half, 1e-3f);
    EXPECT_NEAR(glm::dot(cam->ScreenPointToRay({540.5f, 1170.5f, 0}).direction, f), 1.0f, 1e-6f);
    // y grows upward: a point near the top edge looks above forward.
    EXPECT_GT(glm::dot(cam->ScreenPointToRay({540, 2000, 0}).direction, cam->transform().up()), 0);
    EXPECT_GT(glm::dot(cam->ScreenPointToRay({1000, 1170, 0}).direction, cam->transform().right()), 0);
}

TEST_F(CameraFixture, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), cam);
    Object& other = Object::Create("Gun Camera");
    other.AddComponent<Camera>();
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is never the main one";
    other.SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), other.GetComponent<Camera>());
    other.SetActive(false);
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::main(), cam);
}
