#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

/// The camera's drawn-view kicks and shakes. It writes only the camera's view offsets, so the
/// rays that aim and register shots never move with it. Runs in real time: slow motion keeps
/// a kick as short as at full speed.
class ViewPunch final : public engine::Component {
  public:
    /// The punch of the main camera, made on first use.
    static ViewPunch* Main();
    /// While the player rig sleeps (the main menu over the level) the view looks up the street by
    /// this many degrees; when the run starts it tilts down into the run over introTime seconds.
    float introPitch = 0;
    float introTime = 0.9f;

    static void Describe(engine::Fields<ViewPunch>& f);

    /// Tilts the view up by `degrees`; it springs back within about a tenth of a second.
    void Kick(float degrees);
    /// Shakes the view by up to `degrees` (a few pixels) for `seconds`, fading out.
    void Shake(float degrees, float seconds);

    void OnLateUpdate() override;
    void OnDisable() override;

  private:
    float kick_ = 0;
    float shake_ = 0, shakeTime_ = 0, shakeLength_ = 0;
    float phase_ = 0;
    float intro_ = -1;  // seconds into the intro; below 0: the rig has not started
};
