#pragma once
#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// On a visual bullet: finds what its flight line meets and, when the bullet gets there, leaves
/// the impact of that surface (blood on enemies, sparks on metal, dust on everything else) and
/// goes away. It touches nothing: hits and kills are the player's bullets' business.
class ImpactFx final : public engine::Component {
  public:
    const engine::Template* dust = nullptr;
    const engine::Template* sparks = nullptr;
    const engine::Template* flesh = nullptr;
    float maxDistance = 120;

    static void Describe(engine::Fields<ImpactFx>& f);
    void OnStart() override;
    void OnLateUpdate() override;

  private:
    const engine::Template* chosen_ = nullptr;
    engine::vec3 start_{0}, point_{0}, normal_{0, 1, 0};
    float distance_ = -1;
};
