/*
 * Runs a particle effect on the CPU: a play clock releases particles, and live ones are moved,
 * aged and finally removed. OnUpdate passes the frame time to Simulate, which sends due bursts and
 * the steady rate through Emit, and Emit calls EmitOne for each particle. Emit also works while
 * nothing is playing, and can trigger a linked emitter in turn. ColorAt and SizeAt work out a
 * particle's look from its age on demand.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace engine {

void ParticleBurst::Describe(Fields<ParticleBurst>& f) {
    f.Field("time", &ParticleBurst::time);
    f.Field("count", &ParticleBurst::count);
    f.Field("cycles", &ParticleBurst::cycles);
    f.Field("repeatInterval", &ParticleBurst::repeatInterval);
}

void ParticleEmitter::Describe(Fields<ParticleEmitter>& f) {
    f.Field("playOnAwake", &ParticleEmitter::playOnAwake);
    f.Field("looping", &ParticleEmitter::looping);
    f.Field("duration", &ParticleEmitter::duration);
    f.Field("rateOverTime", &ParticleEmitter::rateOverTime);
    f.Field("startLifetime", &ParticleEmitter::startLifetime);
    f.Field("lifetimeJitter", &ParticleEmitter::lifetimeJitter);
    f.Field("startSpeed", &ParticleEmitter::startSpeed);
    f.Field("speedJitter", &ParticleEmitter::speedJitter);
    f.Field("startSize", &ParticleEmitter::startSize);
    f.Field("endSizeFactor", &ParticleEmitter::endSizeFactor);
    f.Field("gravityModifier", &ParticleEmitter::gravityModifier);
    f.Field("coneAngle", &ParticleEmitter::coneAngle);
    f.Field("radius", &ParticleEmitter::radius);
    f.Field("startColor", &ParticleEmitter::startColor);
    f.Field("endColor", &ParticleEmitter::endColor);
    f.Field("maxParticles", &ParticleEmitter::maxParticles);
    f.Field("bursts", &ParticleEmitter::bursts);
    f.Field("sprite", &ParticleEmitter::sprite);
    f.Field("stretch", &ParticleEmitter::stretch);
    f.Field("randomRotation", &ParticleEmitter::randomRotation);
    f.Field("emitWith", &ParticleEmitter::emitWith);
    f.Field("withCount", &ParticleEmitter::withCount);
    f.Enum("blend", &ParticleEmitter::blend,
           {{"Alpha", BlendMode::Alpha}, {"Additive", BlendMode::Additive}});
    f.Field("glowSize", &ParticleEmitter::glowSize);
    f.Field("glowStrength", &ParticleEmitter::glowStrength);
    f.Action("Play", &ParticleEmitter::Play);
    f.Action("Stop", &ParticleEmitter::Stop);
    f.Action("Emit", &ParticleEmitter::Emit);
}

void ParticleEmitter::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEmitter::OnUpdate() {
    Simulate(Time::delta());
}

void ParticleEmitter::Play() {
    if (playing_) return;  // a running cycle goes on, as a re-trigger while playing should not re-burst
    // Particles still alive from an earlier cycle are kept; the clock, the rate remainder and the
    // burst counts start over.
    playing_ = true;
    playTime_ = 0;
    rateAccumulator_ = 0;
    burstCyclesDone_.assign(bursts.size(), 0);
}

// Ends emission only: Simulate goes on moving and ageing the live particles, whereas Clear drops
// them at once.
void ParticleEmitter::Stop() {
    playing_ = false;
}

void ParticleEmitter::Clear() {
    playing_ = false;
    particles_.clear();
}

void ParticleEmitter::Emit(int n) {
    if (emitting_) return;  // a chain of linked emitters that loops back ends here
    // Counts what was really emitted, so the linked emitter follows the limit too: with 95 of 100
    // alive, Emit(10) makes 5, and a withCount of 3 asks the other for 15.
    int emitted = 0;
    for (; emitted < n && static_cast<int>(particles_.size()) < maxParticles; ++emitted)
        EmitOne();
    if (emitted > 0 && emitWith) {
        emitting_ = true;
        emitWith->Emit(emitted * withCount);
        emitting_ = false;
    }
}

void ParticleEmitter::SetBurst(int i, const ParticleBurst& b) {
    if (i < 0) return;
    // Growing the list fills any gap below i with default bursts, which Simulate goes through as
    // well.
    if (static_cast<size_t>(i) >= bursts.size()) bursts.resize(static_cast<size_t>(i) + 1);
    bursts[static_cast<size_t>(i)] = b;
}

ParticleBurst ParticleEmitter::GetBurst(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= bursts.size()) return {};
    return bursts[static_cast<size_t>(i)];
}

// Particles are decoration: they draw from their own generator so they never disturb the
// game's seeded random sequence.
float ParticleEmitter::Rand01() {
    // Zero stands for not seeded yet; a xorshift state of 0 would also stay 0 forever. The
    // handle's index gives emitters different sequences.
    if (rng_ == 0) rng_ = 0x9E3779B9u ^ static_cast<uint32_t>(handle().index * 2654435761u);
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::EmitOne() {
    constexpr float kPi = 3.14159265358979f;
    // Uniform over the spherical cap of half-angle coneAngle around the object's up axis.
    float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    // Equal steps in z cover equal areas of a sphere, so no direction is favoured. With coneAngle
    // 90, a draw of 0.5 gives z = 0.5, which is 60 degrees off the axis.
    float z = 1 - Rand01() * (1 - cosMax);
    float phi = 2 * kPi * Rand01();
    float s = std::sqrt(std::max(0.0f, 1 - z * z));
    vec3 local{s * std::cos(phi), z, s * std::sin(phi)};
    vec3 dir = transform().rotation() * local;
    Particle p;
    p.position = transform().position() + dir * (radius * Rand01());
    p.velocity = dir * std::max(0.0f, startSpeed + speedJitter * (2 * Rand01() - 1));
    p.age = 0;
    // The floor of 0.01 keeps the division by lifetime in ColorAt and SizeAt valid when the jitter
    // exceeds startLifetime.
    p.lifetime = std::max(0.01f, startLifetime + lifetimeJitter * (2 * Rand01() - 1));
    p.size = startSize;
    // Read from the generator's state without advancing it, so turning pictures changes no path.
    p.spin = randomRotation ? 2 * kPi * static_cast<float>(rng_ & 0xFFFFu) / 65536.0f : 0.0f;
    particles_.push_back(p);
}

void ParticleEmitter::Simulate(float dt) {
    if (playing_) {
        playTime_ += dt;
        // The list may have changed size since Play; added bursts start with no cycles done.
        if (burstCyclesDone_.size() != bursts.size()) burstCyclesDone_.resize(bursts.size(), 0);
        for (size_t i = 0; i < bursts.size(); ++i) {
            const ParticleBurst& b = bursts[i];
            // Looping lets a long frame catch up: with time 0.5 and repeatInterval 0.2, a
            // playTime_ of 0.75 has two cycles due, at 0.5 and 0.7. A cycles value of 0 still
            // fires once.
            while (burstCyclesDone_[i] < std::max(1, b.cycles) &&
                   playTime_ >= b.time + static_cast<float>(burstCyclesDone_[i]) * b.repeatInterval) {
                Emit(b.count);
                ++burstCyclesDone_[i];
            }
        }
        rateAccumulator_ += rateOverTime * dt;
        int n = static_cast<int>(rateAccumulator_);
        // The fraction is carried to the next step: 1.5 emits one particle and keeps 0.5, so a low
        // rate still emits at a high frame rate.
        rateAccumulator_ -= static_cast<float>(n);
        Emit(n);
        if (playTime_ >= duration) {
            if (looping) {
                // Subtracting keeps the overshoot, so loops do not drift: 1.02 with a duration of
                // 1 goes on from 0.02.
                playTime_ -= duration;
                burstCyclesDone_.assign(bursts.size(), 0);
            } else {
                playing_ = false;
            }
        }
    }
    vec3 g{0, -9.81f * gravityModifier, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Erasing comes after emission, so particles that expire in this step still counted against
    // maxParticles in Emit.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

Color ParticleEmitter::ColorAt(const Particle& p) const {
    float t = Clamp01(p.age / p.lifetime);
    return Color::From(glm::mix(startColor.ToVec4(), endColor.ToVec4(), t));
}

float ParticleEmitter::SizeAt(const Particle& p) const {
    // With endSizeFactor 3, a particle of size 0.2 measures 0.4 at half its life.
    float t = Clamp01(p.age / p.lifetime);
    return p.size * glm::mix(1.0f, endSizeFactor, t);
}

void ParticleEmitter::OnLiveChanged(bool live) {
    TrackLive(*this, live);
}

}  // namespace engine
