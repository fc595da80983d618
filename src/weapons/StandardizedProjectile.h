#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEmitter.h"

class StandardizedBow;

/// A pooled projectile of a StandardizedBow: flies along its velocity once released, stops dead
/// on what it touches with that surface's pooled burst and sound, and goes back to its bow's pool
/// `timeLimitToDePool` seconds after release. Surfaces are told by integer tag hashes.
class StandardizedProjectile final : public engine::Component {
  public:
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<StandardizedBow> bowScript;
    engine::Ref<engine::Transform> quiver;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::AudioSource> audioSource;
    float currentTime = 0;
    bool collisionHappened = false;
    float timeLimitToDePool = 5;
    float effectOfVelocityOnParticleEmission = 0.5f;
    const engine::Template* projectileHitParticleFlesh = nullptr;
    const engine::Template* projectileHitParticleWood = nullptr;
    const engine::Template* projectileHitParticleStone = nullptr;
    const engine::Template* projectileHitParticleMetal = nullptr;
    engine::AudioClip* hitSoundFlesh = nullptr;
    engine::AudioClip* hitSoundWood = nullptr;
    engine::AudioClip* hitSoundStone = nullptr;
    engine::AudioClip* hitSoundMetal = nullptr;
    std::string fleshDetectionTagToHash = "Flesh";
    std::string woodDetectionTagToHash = "Wood";
    std::string stoneDetectionTagToHash = "Stone";
    std::string metalDetectionTagToHash = "Metal";
    // Shared by every projectile: the one started last decides them for all.
    static inline int fleshHash = 0;
    static inline int woodHash = 0;
    static inline int stoneHash = 0;
    static inline int metalHash = 0;
    static inline int contactHash = 0;
    static inline int projectileHash = 0;
    engine::Ref<engine::ParticleEmitter> fleshHitPS;
    engine::Ref<engine::ParticleEmitter> woodHitPS;
    engine::Ref<engine::ParticleEmitter> stoneHitPS;
    engine::Ref<engine::ParticleEmitter> metalHitPS;
    engine::Ref<engine::Object> fleshParticleInstance;
    engine::Ref<engine::Object> woodParticleInstance;
    engine::Ref<engine::Object> stoneParticleInstance;
    engine::Ref<engine::Object> metalParticleInstance;
    engine::Ref<engine::Object> currentParticleInstance;
    engine::Ref<engine::Transform> fleshParticleTransform;
    engine::Ref<engine::Transform> woodParticleTransform;
    engine::Ref<engine::Transform> stoneParticleTransform;
    engine::Ref<engine::Transform> metalParticleTransform;
    engine::ParticleBurst burstControl{0, 0, 0, 0};

    /// Creates the hit effects as inactive children, once, when the bow puts this in its pool.
    void PoolTheParticles();

    static void Describe(engine::Fields<StandardizedProjectile>& f);
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void ReturnToPool();
    void Seat(const engine::Collider& other);
    void Stop();
};
