/*
 * Helpers shared by drawn components: finding the rectangle on the same object and mixing the
 * final colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

vec4 Graphic::FinalColor(float alpha) const {
    vec4 c = color.ToVec4() * tint.ToVec4();
    c.a *= alpha;
    return c;
}

}  // namespace engine
