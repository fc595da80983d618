// slowfire_model_shot --model models/enemy.glb [--clip Run --time 0.2] [--yaw 30 --pitch 12]
//                     [--roll 90] [--size 512x512] [--transparent] [--only MeshNode] --out shot.png
// Frames the model's bounds from the given side, lit by the default sun, and writes a PNG. With
// --transparent the background's alpha is 0 (icons). Needs a display (Xvfb works).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/model/ModelInstance.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

struct Args {
    std::string model, clip, out, only;
    float time = 0, yaw = 30, pitch = 12, zoom = 1, roll = 0;
    int width = 512, height = 512;
    bool transparent = false;
};

bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (k == "--model")
            a.model = next();
        else if (k == "--clip")
            a.clip = next();
        else if (k == "--only")
            a.only = next();
        else if (k == "--time")
            a.time = std::strtof(next(), nullptr);
        else if (k == "--yaw")
            a.yaw = std::strtof(next(), nullptr);
        else if (k == "--pitch")
            a.pitch = std::strtof(next(), nullptr);
        else if (k == "--roll")
            a.roll = std::strtof(next(), nullptr);
        else if (k == "--zoom")
            a.zoom = std::strtof(next(), nullptr);
        else if (k == "--size")
            std::sscanf(next(), "%dx%d", &a.width, &a.height);
        else if (k == "--transparent")
            a.transparent = true;
        else if (k == "--out")
            a.out = next();
        else {
            std::fprintf(stderr, "slowfire_model_shot: unknown option %s\n", k.c_str());
            return false;
        }
    }
    if (a.model.empty() || a.out.empty()) {
        std::fprintf(stderr, "slowfire_model_shot: --model and --out are needed\n");
        return false;
    }
    return true;
}

// World-space bounds of everything drawn below root, from the rest pose or the sampled clip.
void Bounds(Object& root, vec3& lo, vec3& hi) {
    lo = vec3(1e9f);
    hi = vec3(-1e9f);
    std::vector<mat4> joints;
    for (auto* r : root.GetComponentsInChildren<SkinnedMeshRenderer>())
        if (r->object().activeInHierarchy() && r->JointMatrices(joints))
            for (size_t i = 0; i < r->mesh->positions.size(); ++i) {
                vec3 p = SkinnedMeshRenderer::SkinPoint(*r->mesh, i, joints);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
    for (auto* r : root.GetComponentsInChildren<MeshRenderer>())
        if (r->mesh && r->object().activeInHierarchy())
            for (vec3 p : r->mesh->positions) {
                vec3 w = r->transform().TransformPoint(p);
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!Parse(argc, argv, a)) return 2;
    World world;
    WindowOptions wo;
    wo.width = a.width;
    wo.height = a.height;
    wo.visible = false;
    wo.vsync = false;
    auto owned = RenderSystem::CreateWindowed(wo);
    if (!owned->window()) {
        std::fprintf(stderr, "slowfire_model_shot: %s\n", owned->error().c_str());
        return 1;
    }
    // Added before the engine's own systems, which then keep it instead of a default window.
    RenderSystem& rs = world.AddSystem(std::move(owned));
    EngineOptions eo;
    eo.headless = true;
    InitEngine(world, eo);
    world.CreateScene("shot");
    std::string err;
    Model* model = Assets::Load<Model>(a.model, &err);
    if (!model) {
        std::fprintf(stderr, "slowfire_model_shot: %s\n", err.c_str());
        return 1;
    }
    Object& root = InstantiateModel(*model);
    if (!a.only.empty()) {  // one model of a file that holds several (looks, weapons): by name prefix
        std::vector<Object*> off;
        for (auto* r : root.GetComponentsInChildren<SkinnedMeshRenderer>())
            if (r->object().name().rfind(a.only, 0) != 0) off.push_back(&r->object());
        for (auto* r : root.GetComponentsInChildren<MeshRenderer>())
            if (r->object().name().rfind(a.only, 0) != 0) off.push_back(&r->object());
        for (Object* o : off)
            o->SetActive(false);
    }
    if (!a.clip.empty()) {
        auto* clip = Assets::Load<AnimationClip>(a.model + "#animations/" + a.clip, &err);
        if (!clip) {
            std::fprintf(stderr, "slowfire_model_shot: %s\n", err.c_str());
            return 1;
        }
        auto& player = root.AddComponent<ClipPlayer>();
        player.clips = {clip};
        player.Play(0);
        player.Advance(a.time);
    }
    const quat turn = EulerDegrees({-a.pitch, a.yaw, 0});
    // Turns the model about the line of sight: a tall model (a bow) lies along a wide icon.
    if (a.roll != 0) root.transform().SetRotation(glm::angleAxis(glm::radians(a.roll), turn * vec3(0, 0, 1)));
    vec3 lo, hi;
    Bounds(root, lo, hi);
    const vec3 centre = (lo + hi) * 0.5f;
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.01f) / a.zoom;
    auto& settings = Object::Create("Settings").AddComponent<RenderSettings>();
    settings.vignette = false;
    settings.ambientColor = {0.7f, 0.72f, 0.76f, 1};  // a bright studio, so icons read on dark panels
    Object& sun = Object::Create("Sun");
    sun.transform().SetEulerAngles({-40, a.yaw - 25, 0});  // from over the viewer's shoulder
    sun.AddComponent<Light>();
    Object& camObj = Object::Create("Camera");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.fieldOfView = 30;
    const float dist = radius / std::sin(glm::radians(cam.fieldOfView * 0.5f)) * 1.05f;
    camObj.transform().SetPosition(centre + turn * vec3(0, 0, dist));
    camObj.transform().LookAt(centre);
    if (a.transparent) {
        cam.clearFlags = CameraClear::SolidColor;
        cam.clearColor = {1, 0, 1, 1};
    }
    world.Step(1.0f / 60);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    err = rs.WriteScreenshotPixels(w, h, px);
    if (err.empty() && a.transparent)
        for (size_t i = 0; i < px.size(); i += 4)  // the key colour becomes clear
            if (px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255) px[i + 3] = 0;
    if (err.empty()) err = WritePng(a.out, w, h, px);
    if (!err.empty()) {
        std::fprintf(stderr, "slowfire_model_shot: %s\n", err.c_str());
        return 1;
    }
    return 0;
}
