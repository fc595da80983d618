/*
 * Turns a rectangle, a sprite and a colour into quads in screen space. Build shapes the rectangle
 * in a fixed order: aspect fit, then fill, then one quad or up to nine slices, with the transform
 * applied last to each corner. Rectangles are x, y, width, height, while uv holds minimum and
 * maximum corners.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::Describe(Fields<Image>& f) {
    f.Field("color", &Image::color);
    f.Field("sprite", &Image::sprite);
    f.Field("raycastTarget", &Image::raycastTarget);
    f.Field("filled", &Image::filled);
    f.Field("fillAmount", &Image::fillAmount);
    f.Enum("fillOrigin", &Image::fillOrigin, {{"Left", FillOrigin::Left}, {"Right", FillOrigin::Right}});
    f.Field("preserveAspect", &Image::preserveAspect);
}

void Image::Build(QuadList& out, float alpha) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    vec4 r = rt->rect();
    vec4 uv = sprite ? sprite->uv() : vec4(0, 0, 1, 1);
    // The size tests guard the divisions. A 100 x 50 sprite in a 300 x 100 rectangle becomes 200
    // wide, and the spare 100 is shared out by the pivot: at 0.5 the left edge moves by 50.
    if (preserveAspect && sprite && sprite->rect.z > 0 && sprite->rect.w > 0 && r.z > 0 && r.w > 0) {
        float want = sprite->rect.z / sprite->rect.w;
        if (r.z / r.w > want) {
            float w = r.w * want;
            r.x += (r.z - w) * rt->pivot.x;
            r.z = w;
        } else {
            float h = r.z / want;
            r.y += (r.w - h) * rt->pivot.y;
            r.w = h;
        }
    }
    const bool bordered = sprite && !preserveAspect && sprite->rect.z > 0 && sprite->rect.w > 0 &&
                          (sprite->border.x + sprite->border.y + sprite->border.z + sprite->border.w) > 0;
    if (filled) {
        float f = Clamp01(fillAmount);
        if (f <= 0) return;
        // A bordered sprite fills as a shorter copy of itself, so its rounded ends keep their
        // shape; a plain one is cut off where the fill ends.
        if (!bordered) {
            // Rectangle and uv are cut by the same fraction, so the sprite is not squeezed. A
            // quarter fill from the right keeps u from 0.75 to 1.
            float du = (uv.z - uv.x) * f;
            if (fillOrigin == FillOrigin::Left)
                uv.z = uv.x + du;
            else
                uv.x = uv.z - du;
        }
        if (fillOrigin == FillOrigin::Right) r.x += r.z * (1 - f);
        r.z *= f;
    }
    const mat4& m = transform().localToWorld();
    const vec4 color = FinalColor(alpha);
    auto quad = [&](vec4 q, vec4 quv) {
        vec3 c[4] = {vec3(m * vec4(q.x, q.y, 0, 1)), vec3(m * vec4(q.x + q.z, q.y, 0, 1)),
                     vec3(m * vec4(q.x + q.z, q.y + q.w, 0, 1)), vec3(m * vec4(q.x, q.y + q.w, 0, 1))};
        for (vec3& p : c)
            p.z = 0;  // the overlay is flat; depth would only clip it
        out.AddQuad(c, quv, color, sprite ? sprite->texture : nullptr);
    };
    if (!bordered) {
        quad(r, uv);
        return;
    }
    // Nine slices: borders keep their size in canvas pixels, shrunk evenly when the rectangle is
    // smaller than both borders together.
    vec4 b = sprite->border;
    const float sx = b.x + b.z > r.z ? r.z / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > r.w ? r.w / (b.y + b.w) : 1.0f;
    // One factor for both axes keeps the corners in proportion: borders of 20 + 20 in a width of
    // 30 give 0.75.
    const float s = std::min(sx, sy);
    const float xs[4] = {r.x, r.x + b.x * s, r.x + r.z - b.z * s, r.x + r.z};
    const float ys[4] = {r.y, r.y + b.y * s, r.y + r.w - b.w * s, r.y + r.w};
    // Converts sprite pixels to uv. The shrink factor is left out on purpose: a smaller corner
    // still shows its whole border.
    const float du = (uv.z - uv.x) / sprite->rect.z, dv = (uv.w - uv.y) / sprite->rect.w;
    const float us[4] = {uv.x, uv.x + b.x * du, uv.z - b.z * du, uv.z};
    const float vs[4] = {uv.y, uv.y + b.y * dv, uv.w - b.w * dv, uv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                quad(vec4(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]),
                     vec4(us[i], vs[j], us[i + 1], vs[j + 1]));
}

}  // namespace engine
