/*
 * Runs a hit flash on age_, where a negative value means idle. Show places the image and restarts
 * the age, and OnUpdate fades and shrinks it until lifetime is reached, then hides it.
 */
#include "ui/HitMarker.h"

#include <algorithm>

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(HitMarker);

void HitMarker::Describe(Fields<HitMarker>& f) {
    f.Field("image", &HitMarker::image);
    f.Field("lifetime", &HitMarker::lifetime);
}

void HitMarker::Show(vec3 position, bool kill) {
    if (!image) return;
    image->transform().SetPosition(position);
    image->SetEnabled(true);
    age_ = 0;
    kill_ = kill;
    OnUpdate();
}

void HitMarker::OnUpdate() {
    if (!image || age_ < 0) return;
    const float u = std::min(1.0f, age_ / lifetime);
    // A kill marks red and a little larger than a plain hit.
    const Color base = kill_ ? Color{1, 0.25f, 0.2f, 1} : Color{1, 1, 1, 1};
    image->color = {base.r, base.g, base.b, 1 - u * u};
    // With the default lifetime of 0.2, a plain hit shrinks from 1.35 to 1.0 within 0.05 s, then
    // holds that size.
    const float s = (kill_ ? 1.25f : 1.0f) * (1.35f - 0.35f * std::min(1.0f, u * 4));
    image->transform().SetLocalScale(vec3(s, s, 1));
    if (u >= 1) {
        image->SetEnabled(false);
        age_ = -1;
        return;
    }
    age_ += std::min(Time::unscaledDelta(), 0.1f);
}
