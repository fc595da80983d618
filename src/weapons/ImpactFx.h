#pragma once
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RangeTarget;

/// On a visual bullet: finds what its flight line meets and, when the bullet gets there, leaves
/// the impact of that surface, plays that surface's sound (from the sound board, so the sound
/// switch holds, fainter the farther from the camera), tells a range target it was hit, and goes
/// away. The surface is the tag of the object met or of its nearest tagged ancestor ("Wood",
/// "Stone", "Metal", "Flesh"); untagged, an enemy's body counts as flesh and a barrel as metal;
/// anything else takes `other`. An unset template leaves no impact, an empty sound name plays
/// none. It decides no hit or kill: those are the player's bullets' business.
class ImpactFx final : public engine::Component {
  public:
    const engine::Template* wood = nullptr;
    const engine::Template* stone = nullptr;
    const engine::Template* metal = nullptr;
    const engine::Template* flesh = nullptr;
    const engine::Template* other = nullptr;
    /// The sound board's names of each surface's sound.
    std::string woodSound, stoneSound, metalSound, fleshSound, otherSound;
    /// Within this many metres of the camera an impact is heard at full volume, beyond it fainter.
    float hearDistance = 6;
    float maxDistance = 120;

    static void Describe(engine::Fields<ImpactFx>& f);
    void OnStart() override;
    void OnLateUpdate() override;

    /// The impact template for a surface: its surface tag first, then enemy or barrel, else other.
    const engine::Template* ForSurface(engine::Object& o) const;

  private:
    enum class Surface { Wood, Stone, Metal, Flesh, Other };
    static Surface SurfaceOf(engine::Object& o);

    const engine::Template* chosen_ = nullptr;
    const std::string* sound_ = nullptr;
    engine::Ref<RangeTarget> target_;
    engine::vec3 start_{0}, point_{0}, normal_{0, 1, 0};
    float distance_ = -1;
};
