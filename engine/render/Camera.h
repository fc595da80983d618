#pragma once
#include <cstdint>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace engine {

/// What a camera draws before the scene.
enum class CameraClear { Sky, SolidColor, DepthOnly };

/// A perspective view. Cameras draw in order of `depth`, each over the whole screen, each only
/// the objects whose layer is in its `cullingMask`: a weapon camera draws the weapon's layer
/// after the world camera, with a depth-only clear and a field of view of its own, so the weapon
/// never sinks into walls and zooms apart from the world.
/// Screen points are pixels, x from the left edge, y from the bottom edge; (0, 0) is the
/// bottom-left corner of the screen and (width, height) the top-right corner.
class Camera final : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color clearColor{0.19f, 0.3f, 0.47f, 1};
    CameraClear clearFlags = CameraClear::Sky;
    float depth = 0;
    /// Bit n set: objects on layer n are drawn (all layers by default).
    int cullingMask = -1;
    /// Offsets of the drawn view only (shakes, kicks), in the camera's own space: rays, screen
    /// points and the transform ignore them, so a shaken view never moves where a shot goes.
    vec3 viewPositionOffset{0};
    quat viewRotationOffset{1, 0, 0, 0};

    static void Describe(Fields<Camera>& f);

    /// The enabled camera on an active object tagged "MainCamera" (first in creation order); null when none.
    static Camera* main();

    /// True when this camera draws objects on the layer (0 to 31).
    bool Sees(int layer) const { return (static_cast<uint32_t>(cullingMask) >> (layer & 31)) & 1u; }

    /// Width / height of the screen it draws to.
    float aspect() const;
    /// The projection used for drawing (OpenGL clip space).
    mat4 projectionMatrix() const;
    /// World to camera space (the inverse of the object's placement, scale ignored).
    mat4 worldToCameraMatrix() const;
    /// The view drawn: worldToCameraMatrix with the view offsets applied.
    mat4 drawnWorldToCameraMatrix() const;
    /// The ray from the near plane through a screen point (z is ignored); direction has unit length.
    Ray ScreenPointToRay(vec3 screenPoint) const;
    /// Screen pixels of a world point; z is the distance in front of the camera along its forward.
    vec3 WorldToScreenPoint(vec3 worldPoint) const;

  protected:
    void OnLiveChanged(bool live) override;
};

}  // namespace engine
