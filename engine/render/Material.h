#pragma once
#include "engine/content/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class Texture;

/// How a see-through picture meets what is behind it: laid over it (smoke, blood), or added to it
/// as light (flashes, sparks, fire), which only brightens and so never darkens what it covers.
enum class BlendMode : uint8_t { Alpha, Additive };

/// How a surface looks: one colour, lit (flat-shaded by the sun and ambient light) or unlit,
/// optionally with an outline drawn as an inverted hull and a rim light. JSON files with
/// "type": "Material": { "color": [r,g,b,a], "lit": true, "outline": false, "outlineColor": [..],
///   "outlineWidth": 0.03, "emission": [r,g,b], "rim": [r,g,b], "rimPower": 2.5 }
class Material final : public Asset {
  public:
    Color color{1, 1, 1, 1};
    bool lit = true;
    bool fog = true;       // distance fog applies
    vec3 emission{0};      // added after lighting
    bool outline = false;  // the outline variant
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0.03f;        // metres the hull stands out from the surface
    const Texture* texture = nullptr;  // multiplied in by the mesh's texture coordinates
    /// Light added where the surface turns away from the camera (a fresnel term), after fog, so a
    /// character's silhouette stands out from a busy background at phone size. Black: none.
    vec3 rim{0};
    float rimPower = 2.5f;  // higher keeps the rim to a thinner band at the silhouette
    /// On a character (SkinnedMeshRenderer) that replaced its authored materials with this one:
    /// each part is drawn in its authored material with the colour multiplied by this colour, so
    /// a dead or hit look darkens the body and keeps its colours. The rim light is this material's,
    /// not the authored one's, so a dead body can lose its rim. Elsewhere drawn as itself.
    bool tintsAuthored = false;
    bool transparent() const { return color.a < 0.999f; }
};

}  // namespace engine
