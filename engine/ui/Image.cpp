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
    if (filled) {
        float f = Clamp01(fillAmount);
        if (f <= 0) return;
        float du = (uv.z - uv.x) * f;
        if (fillOrigin == FillOrigin::Left) {
            uv.z = uv.x + du;
        } else {
            r.x += r.z * (1 - f);
            uv.x = uv.z - du;
        }
        r.z *= f;
    }
    const mat4& m = transform().localToWorld();
    vec3 c[4] = {vec3(m * vec4(r.x, r.y, 0, 1)), vec3(m * vec4(r.x + r.z, r.y, 0, 1)),
                 vec3(m * vec4(r.x + r.z, r.y + r.w, 0, 1)), vec3(m * vec4(r.x, r.y + r.w, 0, 1))};
    for (vec3& p : c)
        p.z = 0;  // the overlay is flat; depth would only clip it
    out.AddQuad(c, uv, FinalColor(alpha), sprite ? sprite->texture : nullptr);
}

}  // namespace engine
