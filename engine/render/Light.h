#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The sun: a directional light shining along its object's forward. The first enabled one is used.
/// A positive x Euler angle turns forward upward, so a sun that shines down has a negative x
/// (for example [-50, -30, 0]).
class Light final : public Component {
  public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 0.8f;

    static void Describe(Fields<Light>& f);
    vec3 direction() const;

  protected:
    void OnLiveChanged(bool live) override;
};

/// A scene's ambient light, distance fog and sky gradient. The first enabled one (usually on the
/// level scene) is used; without one the defaults below apply.
class RenderSettings final : public Component {
  public:
    Color ambientColor{0.4f, 0.42f, 0.47f, 1};
    bool fog = true;
    Color fogColor{0.72f, 0.8f, 0.88f, 1};
    float fogStart = 30;
    float fogEnd = 140;
    Color skyTopColor{0.32f, 0.52f, 0.82f, 1};
    Color skyHorizonColor{0.75f, 0.84f, 0.92f, 1};
    Color groundColor{0.42f, 0.4f, 0.38f, 1};

    static void Describe(Fields<RenderSettings>& f);

  protected:
    void OnLiveChanged(bool live) override;
};

}  // namespace engine
