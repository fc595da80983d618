#pragma once
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

/// A camera-facing ribbon through a list of points (world space, or the object's space).
class LineRenderer final : public Component {
  public:
    std::vector<vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.02f;
    float endWidth = 0.02f;
    Color startColor{1, 0, 0, 1};
    Color endColor{1, 0, 0, 1};
    /// Additive for light (tracers): it only brightens what it crosses.
    BlendMode blend = BlendMode::Alpha;
    /// Metres around the camera that sees it within which none of the line is drawn: a line that
    /// reaches into this sphere is cut at its surface (a tracer flying at the camera never covers
    /// the screen). 0: drawn all the way.
    float nearClip = 0;
    /// The least width, in screen pixels, the line is drawn at however far it is (0: its widths in
    /// metres only), so a thin line far off neither vanishes nor flickers between pixels.
    float minPixelWidth = 0;

    static void Describe(Fields<LineRenderer>& f);

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int i, vec3 p);
    vec3 GetPosition(int i) const { return positions.at(static_cast<size_t>(i)); }
    /// The points in world space.
    std::vector<vec3> WorldPositions() const;

  protected:
    void OnLiveChanged(bool live) override;
};

}  // namespace engine
