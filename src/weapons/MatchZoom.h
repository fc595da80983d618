#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

/// Gives the camera on its object the magnification of another camera: the range's world view
/// follows the weapon camera that the held rig zooms, so aiming through a sight magnifies the
/// yard as much as the sight. Runs after every frame's updates, once the rig has zoomed.
class MatchZoom final : public engine::Component {
  public:
    engine::Ref<engine::Camera> source;
    float sourceRestFov = 60;  // the source's field of view when nothing zooms it
    float restFov = 60;        // this camera's field of view when nothing zooms the source

    static void Describe(engine::Fields<MatchZoom>& f);
    void OnLateUpdate() override;
    /// The field of view with the same magnification as `sourceFov` has against `sourceRestFov`.
    float Matching(float sourceFov) const;
};
