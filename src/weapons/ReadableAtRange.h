#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// Keeps a slender thing (an arrow) readable far from the player: each drawn frame its girth (local
/// x and y) grows just enough for `across` metres of it to cover `minPixels` screen pixels at its
/// distance from the main camera, up to `maxScale` times its own; near by it keeps its own size.
/// Its length is left alone. Looks only: headless runs draw nothing, so there it does nothing.
class ReadableAtRange final : public engine::Component {
  public:
    float across = 0.012f;  // metres of its own girth that must stay readable (an arrow's shaft)
    float minPixels = 6;
    float maxScale = 4;

    static void Describe(engine::Fields<ReadableAtRange>& f);
    void OnStart() override;
    void OnLateUpdate() override { Fit(); }
    void OnLiveChanged(bool live) override;
    /// Sizes it for the main camera where it stands now (one that moves after the late update, for
    /// a picture, calls this again).
    void Fit();

    /// How many times its girth must grow for `width` metres of it, `distance` metres away, to
    /// cover `minPixels` on a screen `screenHeight` pixels tall with a vertical field of view of
    /// `fovDegrees`: 1 where it already does, at most `maxScale`.
    float GirthScale(float width, float distance, float fovDegrees, int screenHeight) const;

  private:
    engine::vec3 own_{1};  // its authored local scale
};
