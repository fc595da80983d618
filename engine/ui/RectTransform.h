#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// A rectangle in its parent's rectangle, Unity style. anchorMin/anchorMax are fractions of the
/// parent's rectangle; pivot is the fraction of this rectangle that sits at the object's position;
/// anchoredPosition is the pivot's offset from the anchor reference point (the point of the
/// anchor box at pivot ratio); sizeDelta is the size beyond the anchor box. Units are canvas
/// (reference) pixels.
///
/// The object's Transform stays the truth for placement: under a Canvas, transform().position()
/// is the pivot's pixel position on the screen, and setting it (or the local position) from code
/// moves the element there; layout keeps that offset from the anchors when the screen resizes.
class RectTransform final : public Component {
  public:
    vec2 anchorMin{0.5f, 0.5f};
    vec2 anchorMax{0.5f, 0.5f};
    vec2 pivot{0.5f, 0.5f};
    vec2 anchoredPosition{0, 0};
    vec2 sizeDelta{100, 100};

    static void Describe(Fields<RectTransform>& f);

    /// Moves the element now (the local position follows at once).
    void SetAnchoredPosition(vec2 p);
    /// The rectangle in the object's own space: min corner and size (pivot at the origin).
    vec4 rect() const;
    vec2 size() const;
    /// Screen pixel corners (bottom-left, bottom-right, top-right, top-left), after the
    /// transform's rotation and scale.
    void GetWorldCorners(vec3 out[4]) const;
    /// True when the screen pixel lies inside the rectangle.
    bool Contains(vec2 screenPixel) const;

    /// The parent's rectangle (min corner and size, in the parent's space); a zero-size
    /// rectangle at the origin when the parent has none.
    vec4 ParentRect() const;
    /// Writes the local position from anchoredPosition (keeping z); layout runs it every frame.
    void ApplyLayout();
    /// A layout group's placement: anchors collapsed to anchorPoint, pivot offset and size set.
    void Drive(vec2 anchorPoint, vec2 position, vec2 size);

    void OnCreate() override;

  private:
    vec2 AnchorReference(vec4 parentRect) const;
    vec3 lastLocal_{0};
    vec4 lastParentRect_{0};
    bool placed_ = false;
};

}  // namespace engine
