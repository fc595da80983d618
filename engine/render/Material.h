#pragma once
#include "engine/content/Asset.h"
#include "engine/core/Math.h"

namespace engine {

/// How a surface looks: one colour, lit (flat-shaded by the sun and ambient light) or unlit,
/// optionally with an outline drawn as an inverted hull. JSON files with "type": "Material":
/// { "color": [r,g,b,a], "lit": true, "outline": false, "outlineColor": [..], "outlineWidth": 0.03,
///   "emission": [r,g,b] }
class Material final : public Asset {
  public:
    Color color{1, 1, 1, 1};
    bool lit = true;
    bool fog = true;       // distance fog applies
    vec3 emission{0};      // added after lighting
    bool outline = false;  // the outline variant
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0.03f;  // metres the hull stands out from the surface
    /// On a character (SkinnedMeshRenderer) that replaced its authored materials with this one:
    /// each part is drawn in its authored material with the colour multiplied by this colour, so
    /// a dead or hit look darkens the body and keeps its colours. Elsewhere drawn as itself.
    bool tintsAuthored = false;
    bool transparent() const { return color.a < 0.999f; }
};

}  // namespace engine
