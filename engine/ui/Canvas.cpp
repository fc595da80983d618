/*
 * Scales a UI laid out for a reference resolution to the actual screen. Fit takes the factor from
 * scaleFactor, gives the canvas rectangle the screen's size divided by it, and puts the factor
 * into the transform's scale, so the two multiply back to the full screen.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Describe(Fields<Canvas>& f) {
    f.Field("referenceResolution", &Canvas::referenceResolution);
    f.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Field("sortingOrder", &Canvas::sortingOrder);
}

// A logarithmic mix keeps the scale fair for screens both wider and taller than the reference.
float Canvas::scaleFactor() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // A reference size of zero or less falls back to 1080 by 2340, which also keeps the divisions
    // below valid.
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1080;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 2340;
    // With match 0 the width alone decides, with 1 the height. A 2160 by 2340 screen against 1080
    // by 2340 gives lw = 1 and lh = 0, so match 0.5 yields a scale of about 1.41.
    float lw = std::log2(w / rw), lh = std::log2(h / rh);
    return std::exp2(lw + (lh - lw) * Clamp01(matchWidthOrHeight));
}

void Canvas::Fit() {
    RectTransform* rt = GetComponent<RectTransform>();
    // A canvas without a RectTransform gets one at its first fit.
    if (!rt) rt = &object().AddComponent<RectTransform>();
    float s = scaleFactor();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    rt->anchorMin = rt->anchorMax = rt->pivot = vec2(0.5f);
    rt->anchoredPosition = vec2(0);
    rt->sizeDelta = vec2(w / s, h / s);
    Transform& t = transform();
    // Each setter runs only on a real difference, so fitting again to an unchanged screen leaves
    // the transform untouched.
    if (t.localPosition() != vec3(w / 2, h / 2, 0)) t.SetLocalPosition({w / 2, h / 2, 0});
    if (t.localRotation() != quat(1, 0, 0, 0)) t.SetLocalRotation(quat(1, 0, 0, 0));
    if (t.localScale() != vec3(s, s, 1)) t.SetLocalScale({s, s, 1});
}

void Canvas::OnLiveChanged(bool live) {
    TrackLive(*this, live);
}

}  // namespace engine
