#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

/// The cross that flashes on the aim mark when a shot meets an enemy: it pops in and fades out
/// within a fifth of a second of real time, so it reads the same in slow motion.
class HitMarker final : public engine::Component {
  public:
    engine::Ref<engine::Image> image;
    float lifetime = 0.2f;  // real seconds

    static void Describe(engine::Fields<HitMarker>& f);
    /// Shows the marker at a screen position (pixels), restarting it.
    void Show(engine::vec3 position, bool kill);
    void OnUpdate() override;

  private:
    float age_ = -1;
    bool kill_ = false;
};
