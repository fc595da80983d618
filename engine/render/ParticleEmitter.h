#pragma once
#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {

class Sprite;

/// A group of particles emitted at once, `time` seconds after Play.
struct ParticleBurst {
    float time = 0;
    int count = 0;
    int cycles = 1;
    float repeatInterval = 0.01f;

    static void Describe(Fields<ParticleBurst>& f);
};

/// Camera-facing particles: emitted from the object's position into a cone around its up axis
/// (or in every direction), moving in world space under gravity, fading and resizing over life.
/// Simulated in game time, so slow motion slows them.
class ParticleEmitter final : public Component {
  public:
    struct Particle {
        vec3 position;
        vec3 velocity;
        float age;
        float lifetime;
        float size;
        float spin;  // radians the picture is turned on screen
    };

    bool playOnAwake = true;
    bool looping = false;
    float duration = 1;       // seconds of one cycle
    float rateOverTime = 0;   // particles per second while playing
    float startLifetime = 1;  // seconds, +- lifetimeJitter
    float lifetimeJitter = 0;
    float startSpeed = 5;  // metres per second, +- speedJitter
    float speedJitter = 0;
    float startSize = 0.2f;     // metres
    float endSizeFactor = 1;    // size at end of life as a fraction of the start size
    float gravityModifier = 0;  // times 9.81 m/s^2 downward
    float coneAngle = 25;       // degrees; 180 emits in every direction
    float radius = 0;           // emission sphere radius
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    int maxParticles = 500;
    std::vector<ParticleBurst> bursts;
    /// The picture of each particle; none draws a soft disc.
    const Sprite* sprite = nullptr;
    /// Seconds of travel drawn as a streak along the particle's velocity (sparks); 0 draws it square.
    float stretch = 0;
    /// Each particle's picture turned by its own angle, so repeated flashes and puffs differ.
    bool randomRotation = false;
    /// Another emitter that emits `withCount` particles each time this one emits one (smoke after
    /// a flash): the two stay in step whoever triggers this one.
    Ref<ParticleEmitter> emitWith;
    int withCount = 1;
    /// Additive for light (flashes, sparks, fire): drawn after every laid-over particle of the view,
    /// so smoke in front cannot hide a flash's glow, nor a flash's dark fringe mark the smoke.
    BlendMode blend = BlendMode::Alpha;
    /// A soft glow of light around each particle, this many times its size (0: none); drawn added
    /// to the frame, at `glowStrength` of the particle's opacity, where the frame's quality has glow.
    float glowSize = 0;
    float glowStrength = 0.35f;

    static void Describe(Fields<ParticleEmitter>& f);

    /// Starts (or restarts) a cycle: bursts fire again and rate emission runs.
    void Play();
    /// Ends emission; live particles finish their lives.
    void Stop();
    /// Stop and remove every live particle.
    void Clear();
    /// Emits n particles at once, playing or not.
    void Emit(int n);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    /// Burst slot i (grows the list when needed).
    void SetBurst(int i, const ParticleBurst& b);
    ParticleBurst GetBurst(int i) const;
    int burstCount() const { return static_cast<int>(bursts.size()); }

    /// Advances by dt seconds (called every frame with the scaled step).
    void Simulate(float dt);

    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    void OnEnable() override;
    /// An inactive effect keeps nothing: it starts clean when shown again.
    void OnDisable() override { Clear(); }
    void OnUpdate() override;

  private:
    void EmitOne();
    float Rand01();
    std::vector<Particle> particles_;
    std::vector<int> burstCyclesDone_;
    bool playing_ = false;
    bool emitting_ = false;
    float playTime_ = 0;
    float rateAccumulator_ = 0;
    uint32_t rng_ = 0;

  protected:
    void OnLiveChanged(bool live) override;
};

}  // namespace engine
