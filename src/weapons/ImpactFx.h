#pragma once
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// On a visual bullet: finds what its flight line meets and, when the bullet gets there, leaves
/// the impact of that surface and plays its sound (from the sound board, so the sound switch
/// holds, fainter the farther from the camera), then goes away. The surface is the hit object's
/// tag or its nearest tagged ancestor's ("Wood", "Stone", "Metal", "Flesh"); an enemy is flesh and
/// a barrel metal whatever their tags; anything else is `other`. It touches nothing: hits and
/// kills are the player's bullets' business.
class ImpactFx final : public engine::Component {
  public:
    const engine::Template* wood = nullptr;
    const engine::Template* stone = nullptr;
    const engine::Template* metal = nullptr;
    const engine::Template* flesh = nullptr;
    const engine::Template* other = nullptr;
    /// The sound board's names of each surface's sound (empty: silent).
    std::string woodSound, stoneSound, metalSound, fleshSound, otherSound;
    /// Within this many metres of the camera an impact is heard at full volume, beyond it fainter.
    float hearDistance = 6;
    float maxDistance = 120;

    static void Describe(engine::Fields<ImpactFx>& f);
    void OnStart() override;
    void OnLateUpdate() override;

  private:
    const engine::Template* chosen_ = nullptr;
    const std::string* sound_ = nullptr;
    engine::vec3 start_{0}, point_{0}, normal_{0, 1, 0};
    float distance_ = -1;
};
