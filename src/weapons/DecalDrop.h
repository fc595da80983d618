#pragma once
#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

/// On an effect that leaves a mark (a blood spray): at its start, finds the first surface below it
/// that is not part of an enemy and lays a copy of `decal` flat on it, turned at random. The copy
/// belongs to the scene, so the mark stays until the level goes away.
class DecalDrop final : public engine::Component {
  public:
    const engine::Template* decal = nullptr;
    float maxDistance = 3;  // metres below the effect searched for ground
    float minScale = 0.8f, maxScale = 1.2f;

    static void Describe(engine::Fields<DecalDrop>& f);
    void OnStart() override;
};
