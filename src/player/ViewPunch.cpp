#include "player/ViewPunch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

using namespace engine;

ViewPunch* ViewPunch::Main() {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    if (auto* p = cam->GetComponent<ViewPunch>()) return p;
    return &cam->object().AddComponent<ViewPunch>();
}

void ViewPunch::Kick(float degrees) {
    // Kicks of a burst add up a little, never to more than a few degrees.
    kick_ = std::min(kick_ + degrees, 3.0f * degrees);
}

void ViewPunch::Shake(float degrees, float seconds) {
    shake_ = std::max(shake_ * (shakeLength_ > 0 ? 1 - shakeTime_ / shakeLength_ : 0.0f), degrees);
    shakeLength_ = seconds;
    shakeTime_ = 0;
}

void ViewPunch::OnLateUpdate() {
    Camera* cam = GetComponent<Camera>();
    if (!cam) return;
    const float dt = std::min(Time::unscaledDelta(), 0.1f);
    kick_ *= std::exp(-28.0f * dt);
    if (kick_ < 0.01f) kick_ = 0;
    vec2 shake(0);
    if (shakeLength_ > 0) {
        shakeTime_ += dt;
        phase_ += dt * 47.0f;
        const float left = std::max(0.0f, 1 - shakeTime_ / shakeLength_);
        const float a = shake_ * left * left;
        shake = vec2(a * std::sin(phase_ * 1.3f), a * std::cos(phase_ * 1.7f));
        if (left <= 0) shakeLength_ = shake_ = 0;
    }
    cam->viewRotationOffset = glm::angleAxis(glm::radians(shake.x), vec3(0, 1, 0)) *
                              glm::angleAxis(glm::radians(kick_ + shake.y), vec3(1, 0, 0));
}

void ViewPunch::OnDisable() {
    if (Camera* cam = GetComponent<Camera>()) {
        cam->viewPositionOffset = vec3(0);
        cam->viewRotationOffset = quat(1, 0, 0, 0);
    }
}
