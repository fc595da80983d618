/*
 * Adds recoil tilts, fading shakes and an opening pitch to the main camera's drawn view. Kick and
 * Shake only store amounts; the late update ages them, adds the intro pitch and overwrites the
 * camera's rotation offset with the sum. Nothing accumulates in the camera itself, so the view
 * returns to rest once the stored amounts reach zero.
 */
#include "player/ViewPunch.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "player/PlayerController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ViewPunch);

ViewPunch* ViewPunch::Main() {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    if (auto* p = cam->GetComponent<ViewPunch>()) return p;
    return &cam->object().AddComponent<ViewPunch>();
}

void ViewPunch::Describe(Fields<ViewPunch>& f) {
    f.Field("introPitch", &ViewPunch::introPitch);
    f.Field("introTime", &ViewPunch::introTime);
}

void ViewPunch::Kick(float degrees) {
    // Kicks of a burst add up a little, never to more than a few degrees.
    kick_ = std::min(kick_ + degrees, 3.0f * degrees);
}

void ViewPunch::Shake(float degrees, float seconds) {
    // A new shake never cuts a stronger one short in strength: 2 degrees halfway through counts as
    // 1, so a new 0.5 keeps 1 but restarts the clock with its own length.
    shake_ = std::max(shake_ * (shakeLength_ > 0 ? 1 - shakeTime_ / shakeLength_ : 0.0f), degrees);
    shakeLength_ = seconds;
    shakeTime_ = 0;
}

void ViewPunch::OnLateUpdate() {
    Camera* cam = GetComponent<Camera>();
    if (!cam) return;
    const float dt = std::min(Time::unscaledDelta(), 0.1f);
    // Exponential decay gives the same result at any frame rate; after 0.1 s about 6% of a kick is
    // left.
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
    float pitch = 0;
    if (introPitch != 0) {
        const PlayerController* rig = GetComponentInParent<PlayerController>(true);
        if (!rig || !rig->enabled()) {
            intro_ = -1;
            pitch = introPitch;
        } else if (intro_ < introTime) {
            // The first awake frame lifts the -1 marker to 0 before adding time. The smoothstep
            // below eases both ends: a quarter of the way in, about 84% of the pitch remains.
            intro_ = std::max(intro_, 0.0f) + dt;
            const float u = std::min(1.0f, intro_ / std::max(introTime, 1e-3f));
            pitch = introPitch * (1 - u * u * (3 - 2 * u));
        }
    }
    cam->viewRotationOffset = glm::angleAxis(glm::radians(shake.x), vec3(0, 1, 0)) *
                              glm::angleAxis(glm::radians(kick_ + shake.y + pitch), vec3(1, 0, 0));
}

// The offsets stay on the camera until rewritten, so a tilt in progress would freeze there without
// this reset.
void ViewPunch::OnDisable() {
    if (Camera* cam = GetComponent<Camera>()) {
        cam->viewPositionOffset = vec3(0);
        cam->viewRotationOffset = quat(1, 0, 0, 0);
    }
}
