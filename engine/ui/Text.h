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

    static void Describe(Fields<Text>& f);
    void Build(QuadList& out, float alpha) const override;

    Text() { raycastTarget = false; }
};

}  // namespace engine
