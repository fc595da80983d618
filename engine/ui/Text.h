#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A text label in its rectangle, in DejaVu Sans. Lines break at '\n' and, with wrap set, at
/// spaces before the rectangle's width. fontSize is in canvas pixels.
class Text final : public Graphic {
  public:
    std::string text;
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    float lineSpacing = 1;
    /// A rim around every glyph, in canvas pixels (0: none), so text stays readable over a busy view.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 0.85f};
    /// A drop shadow offset in canvas pixels (zero: none); y runs up like every screen position.
    vec2 shadowOffset{0, 0};
    Color shadowColor{0, 0, 0, 0.5f};

    static void Describe(Fields<Text>& f);
    void Build(QuadList& out, float alpha) const override;

    Text() { raycastTarget = false; }
};

}  // namespace engine
