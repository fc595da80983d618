#pragma once
#include <map>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// A grenade or rocket that flies and explodes. At its start it takes `launchSpeed` along its
/// forward direction (its rigid body's gravity is the template's). Every physics step it looks
/// along the way it moved since the last one: with `explodeOnContact` it explodes where that
/// path meets a collider; after `fuse` seconds (0: never) it explodes where it is. The explosion
/// leaves `explosion` (which makes its own sound), hits every range target within `radius` once
/// and pushes loose bodies away.
class Explosive final : public engine::Component {
  public:
    float launchSpeed = 0;
    bool explodeOnContact = true;
    float fuse = 0;
    const engine::Template* explosion = nullptr;
    float radius = 4;
    float force = 10;  // impulse at the centre, fading to nothing at the radius

    static void Describe(engine::Fields<Explosive>& f);
    void OnStart() override;
    void OnFixedUpdate() override;
    void Explode(engine::vec3 at);
    /// Explosions since the process started.
    static long exploded() { return exploded_; }
    /// Explosives launched since the process started, by object name ("HandGrenade", "Rocket").
    static long launched(const std::string& name) {
        auto it = launched_.find(name);
        return it == launched_.end() ? 0 : it->second;
    }

  private:
    engine::vec3 last_{0};
    float age_ = 0;
    bool done_ = false;
    static inline long exploded_ = 0;
    static inline std::map<std::string, long> launched_;
};
