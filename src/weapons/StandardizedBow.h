#pragma once
#include <deque>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// The procedural bow: bends its limb bones and pulls the string's nock bone back by `drawAmount`
/// (0 braced, 1 full draw; the model's state machine animates it), which bends the skinned limbs
/// and string. While drawn a projectile from its pool sits on the string; the animation event
/// `Release` lets it fly.
///
/// Pool: projectiles are created under `poolHolder` (at start, and whenever the queue is empty
/// when one is needed), handed to their StandardizedProjectile (bow, body, quiver, pooled hit
/// effects), deactivated and queued; they queue themselves again when their time is up. The
/// oldest pooled projectile is always the next one nocked.
class StandardizedBow final : public engine::Component {
  public:
    const engine::Template* projectilePrefab = nullptr;
    engine::Ref<engine::Transform> poolHolder;
    int poolSize = 6;
    /// Off where something else makes the shot (the levels' arrows): a release only unloads.
    bool firesProjectiles = true;
    /// Launch speed at full draw, metres per second; a shorter draw gives proportionally less.
    float launchSpeed = 45;
    engine::Ref<engine::Transform> stringNock;
    /// Limb bones from the grip out to the tip; each bends by `limbBend` degrees at full draw.
    std::vector<engine::Ref<engine::Transform>> upperLimb;
    std::vector<engine::Ref<engine::Transform>> lowerLimb;
    float limbBend = 7;
    /// How far the nock travels back (local +z of its parent) at full draw, in model units.
    float maxDraw = 0.45f;
    float drawAmount = 0;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClip* drawSound = nullptr;
    engine::AudioClip* releaseSound = nullptr;

    std::deque<engine::Ref<engine::Object>> projectilePool;

    static void Describe(engine::Fields<StandardizedBow>& f);
    void OnStart() override;
    void OnLateUpdate() override;

    /// Lets the string go: launches the nocked projectile (or only unloads it, see
    /// `firesProjectiles`). Called by the release animation's event.
    void Release();

    /// The projectile on the string, or null.
    engine::Object* heldProjectile() const { return held_.get(); }
    /// Creates one projectile for the pool; returns null when the template is missing or broken.
    engine::Object* AddToPool();

  private:
    void Nock();
    void Pose();
    void Unload(engine::Object& p);

    engine::Ref<engine::Object> held_;
    std::vector<engine::quat> upperRest_, lowerRest_;
    engine::vec3 nockRest_{0};
    float peakDraw_ = 0;
    bool posed_ = false;
    bool spent_ = false;
};
