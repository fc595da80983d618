#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

/// On every weapon model's root: where the player's bullet objects start.
class BulletSpawnPoint final : public engine::Component {
  public:
    engine::Ref<engine::Transform> spawnPoint;
    static void Describe(engine::Fields<BulletSpawnPoint>& f) {
        f.Field("spawnPoint", &BulletSpawnPoint::spawnPoint);
    }
};
