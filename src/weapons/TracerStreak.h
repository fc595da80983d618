#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// The streak of a flying bullet: a thin box, or a line (a LineRenderer on the same object, which
/// may glow and keep clear of the camera by itself), behind the bullet that stays hidden for its
/// first metres and then grows to its length, so it never reaches back past the gun it left.
class TracerStreak final : public engine::Component {
  public:
    float length = 1.2f;       // metres behind the bullet at full length
    float width = 0.008f;      // metres
    float minDistance = 1.5f;  // metres flown before it shows

    static void Describe(engine::Fields<TracerStreak>& f);
    void OnCreate() override;
    void OnLateUpdate() override;

  private:
    void Place();
    engine::vec3 start_{0};
};
