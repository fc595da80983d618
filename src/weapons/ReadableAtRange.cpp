/*
 * Rescales the object from its saved starting scale each time it is fitted, so growth never
 * compounds. Fit gathers the world width, the camera distance and the screen height, and
 * GirthScale turns them into a factor for local x and y.
 */
#include "weapons/ReadableAtRange.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Types.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ReadableAtRange);

void ReadableAtRange::Describe(Fields<ReadableAtRange>& f) {
    f.Field("across", &ReadableAtRange::across);
    f.Field("minPixels", &ReadableAtRange::minPixels);
    f.Field("maxScale", &ReadableAtRange::maxScale);
}

void ReadableAtRange::OnStart() {
    own_ = transform().localScale();
}

float ReadableAtRange::GirthScale(float width, float distance, float fovDegrees, int screenHeight) const {
    const float fov = glm::radians(std::clamp(fovDegrees, 1.0f, 179.0f));
    const float seenHeight = 2 * std::max(distance, 1e-3f) * std::tan(fov * 0.5f);  // metres
    const float pixels = width * static_cast<float>(std::max(screenHeight, 1)) / seenHeight;
    // A zero width ends here, before it could become a divisor.
    if (pixels <= 0 || pixels >= minPixels) return 1;
    // A 0.012 m shaft at 5 m, with a 60 degree view and 1080 pixels, covers about 2.25 pixels, so
    // 6 pixels need a factor of about 2.67. At 50 m the need is about 26.7 and maxScale 4 caps it.
    return std::min(minPixels / pixels, std::max(maxScale, 1.0f));
}

void ReadableAtRange::OnLiveChanged(bool live) {
    TrackLive(*this, live);
}

void ReadableAtRange::Fit() {
    const RenderSystem* rs = World::current().GetSystem<RenderSystem>();
    const Camera* cam = Camera::main();
    if (!rs || !rs->renderer().draws() || !cam) return;
    // What shows on screen is its size in the world: a parent's scale (a bow's) counts too.
    const vec3 local = transform().localScale(), world = transform().lossyScale();
    // Dividing world by local scale cancels the growth from the last fit and leaves the parent's
    // share; a near-zero local x falls back to 1.
    const float parent = std::abs(local.x) > 1e-6f ? std::abs(world.x / local.x) : 1.0f;
    const float width = across * std::abs(own_.x) * parent;
    const float distance = glm::distance(transform().position(), cam->transform().position());
    const float k = GirthScale(width, distance, cam->fieldOfView, Screen::height());
    transform().SetLocalScale({own_.x * k, own_.y * k, own_.z});
}
