/*
 * Flies a released projectile, stops it on contact and returns it to its bow's queue when its time
 * runs out. The bow wires it up and has it create its hit effects when pooling it; OnStart fills
 * in what is missing and hashes the tags. Once detached from its parent, it counts time and turns
 * along its velocity. A contact picks a surface by tag, seats the projectile, sizes the effect
 * from its speed, and only then freezes it. ReturnToPool undoes the freeze so the same object can
 * be nocked again.
 */
#include "weapons/StandardizedProjectile.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "weapons/StandardizedBow.h"

using namespace engine;
using Projectile = StandardizedProjectile;

ENGINE_REGISTER_COMPONENT(StandardizedProjectile);

namespace {

// One hash for every tag comparison of the projectiles.
int Hash(std::string_view s) {
    return Animator::StringToHash(s);
}

// On a missing template or failed creation the three references stay as they were, which is why
// OnTriggerEnter tests each before use. The effect is a child of the projectile, so it is reused
// along with it.
void PoolOne(Transform& owner, const Template* t, Ref<Object>& instance, Ref<ParticleEmitter>& ps,
             Ref<Transform>& node) {
    if (!t) return;
    Object* o = Instantiate(t, &owner);
    if (!o) return;
    instance = o;
    ps = o->GetComponentInChildren<ParticleEmitter>(true);
    node = &o->transform();
    o->SetActive(false);
}

}  // namespace

void Projectile::Describe(Fields<Projectile>& f) {
    f.Field("rigid", &Projectile::rigid);
    f.Field("bowScript", &Projectile::bowScript);
    f.Field("quiver", &Projectile::quiver);
    f.Field("timeLimitToDePool", &Projectile::timeLimitToDePool);
    f.Field("effectOfVelocityOnParticleEmission", &Projectile::effectOfVelocityOnParticleEmission);
    f.Field("projectileHitParticleFlesh", &Projectile::projectileHitParticleFlesh);
    f.Field("projectileHitParticleWood", &Projectile::projectileHitParticleWood);
    f.Field("projectileHitParticleStone", &Projectile::projectileHitParticleStone);
    f.Field("projectileHitParticleMetal", &Projectile::projectileHitParticleMetal);
    f.Field("hitSoundFlesh", &Projectile::hitSoundFlesh);
    f.Field("hitSoundWood", &Projectile::hitSoundWood);
    f.Field("hitSoundStone", &Projectile::hitSoundStone);
    f.Field("hitSoundMetal", &Projectile::hitSoundMetal);
    f.Field("fleshDetectionTagToHash", &Projectile::fleshDetectionTagToHash);
    f.Field("woodDetectionTagToHash", &Projectile::woodDetectionTagToHash);
    f.Field("stoneDetectionTagToHash", &Projectile::stoneDetectionTagToHash);
    f.Field("metalDetectionTagToHash", &Projectile::metalDetectionTagToHash);
}

void Projectile::PoolTheParticles() {
    Transform& t = transform();
    PoolOne(t, projectileHitParticleFlesh, fleshParticleInstance, fleshHitPS, fleshParticleTransform);
    PoolOne(t, projectileHitParticleWood, woodParticleInstance, woodHitPS, woodParticleTransform);
    PoolOne(t, projectileHitParticleStone, stoneParticleInstance, stoneHitPS, stoneParticleTransform);
    PoolOne(t, projectileHitParticleMetal, metalParticleInstance, metalHitPS, metalParticleTransform);
}

void Projectile::OnStart() {
    currentTime = 0;
    // The bow fills in both references in AddToPool, so these lookups serve a projectile set up
    // some other way.
    if (!rigid) {
        Log::Warning(
            "Rigidbody is found through an expensive method. This is not good. There might be an error in "
            "pooling. Consider checking what you changed in script.");
        rigid = GetComponent<Rigidbody>();
    }
    if (rigid) rigid->useGravity = false;
    if (!bowScript) {
        Log::Warning(
            "StandardizeBow script is found through an expensive method. This is not good. Consider checking "
            "what you changed in script.");
        bowScript = object().GetComponentInParent<StandardizedBow>(true);
    }
    boxCollider = GetComponent<BoxCollider>();
    if (boxCollider) boxCollider->isTrigger = true;
    fleshHash = Hash(fleshDetectionTagToHash);
    woodHash = Hash(woodDetectionTagToHash);
    stoneHash = Hash(stoneDetectionTagToHash);
    metalHash = Hash(metalDetectionTagToHash);
    projectileHash = Hash(object().tag());
    audioSource = GetComponent<AudioSource>();
    if (audioSource) audioSource->playOnAwake = false;
}

void Projectile::OnUpdate() {
    // Held on the string the bow places it; only a released projectile flies on its own.
    if (transform().parent()) return;
    // Counts from release and is not restarted by a hit: with the default 5 seconds, a projectile
    // that lands after 1 stays stuck for about 4 more.
    currentTime += Time::delta();
    if (currentTime > timeLimitToDePool) {
        ReturnToPool();
        return;
    }
    if (!collisionHappened && rigid) {
        const vec3 v = rigid->velocity();
        if (glm::dot(v, v) > 1e-12f) transform().SetRotation(LookRotation(v, kWorldUp));
    }
}

void Projectile::ReturnToPool() {
    if (rigid) {
        rigid->SetVelocity(vec3(0));
        rigid->useGravity = false;
        // Lifts the freeze set by Stop, which would otherwise hold the body still at the next
        // launch.
        rigid->constraints = FreezeNone;
    }
    collisionHappened = false;
    currentTime = 0;
    object().SetActive(false);
    // Switched off on its own, or the old effect would show again when the projectile is next
    // activated.
    if (currentParticleInstance) currentParticleInstance->SetActive(false);
    transform().SetParent(quiver.get());
    if (bowScript) bowScript->projectilePool.emplace_back(&object());
}

// Contacts arrive after the physics step that made them, when a projectile at bow speed (about a
// metre a step) already stands deep in what it touched or has passed a thin board and hangs behind
// it. Backed up along its flight to the surface it met, it stands in it with its head buried, as an
// arrow does; the rest of the contact (effect, freeze, sound) follows from there.
void Projectile::Seat(const Collider& other) {
    constexpr float kBuried = 0.12f;  // metres of the head inside the surface
    if (!rigid) return;
    const vec3 v = rigid->velocity();
    const float speed = glm::length(v);
    if (speed < 1e-3f) return;
    const vec3 dir = v / speed;
    // The tip: the front face of its own box along its forward, in world units.
    float tip = 0;
    // Forward is -z, so a box with size.z 0.8 and center.z 0.1 has its front face at z -0.3,
    // giving a tip of 0.3 at scale 1.
    if (boxCollider)
        tip = (boxCollider->size.z * 0.5f - boxCollider->center.z) * std::abs(transform().lossyScale().z);
    // Two physics steps of travel plus the tip, to start the ray before the surface: at 45 metres
    // per second and a 0.02 second step, 1.8 metres plus the tip.
    const float back = speed * Time::fixedDelta() * 2 + tip;
    const vec3 from = transform().position() - dir * back;
    RaycastHit hit;
    // If the ray meets nothing, or something else first, the position is left as it was.
    if (!Physics::Raycast(from, dir, hit, back + tip) || hit.collider != &other) return;
    // Puts the tip kBuried past the hit point: with a tip of 0.5 the origin stops 0.38 short of
    // it. A tip under 0.12 leaves the origin on the surface, not beyond it.
    transform().SetPosition(hit.point - dir * std::max(0.0f, tip - kBuried));
}

void Projectile::Stop() {
    if (!rigid) return;
    rigid->constraints = FreezeAll;
    rigid->SetVelocity(vec3(0));
}

void Projectile::OnTriggerEnter(Collider& other) {
    contactHash = Hash(other.object().tag());
    struct Kind {
        int hash;
        const Template* effect;
        Ref<ParticleEmitter>* ps;
        Ref<Object>* instance;
        Ref<Transform>* node;
        AudioClip* sound;
    };
    // The pointers reach into this projectile's own fields. Rows are tried in order, so the first
    // match wins if two surface tags are the same.
    const Kind kinds[] = {
        {fleshHash, projectileHitParticleFlesh, &fleshHitPS, &fleshParticleInstance, &fleshParticleTransform,
         hitSoundFlesh},
        {woodHash, projectileHitParticleWood, &woodHitPS, &woodParticleInstance, &woodParticleTransform,
         hitSoundWood},
        {stoneHash, projectileHitParticleStone, &stoneHitPS, &stoneParticleInstance, &stoneParticleTransform,
         hitSoundStone},
        {metalHash, projectileHitParticleMetal, &metalHitPS, &metalParticleInstance, &metalParticleTransform,
         hitSoundMetal},
    };
    for (const Kind& k : kinds) {
        if (contactHash != k.hash) continue;
        Seat(other);
        if (k.effect) {
            if (*k.node) (*k.node)->SetPosition(transform().position());
            if (*k.instance) (*k.instance)->SetActive(true);
            currentParticleInstance = *k.instance;
            // Must be read before Stop zeroes the velocity. With the default factor of 0.5, a hit
            // at 45 gives a burst of 22 and one below 2 gives none.
            const float speed = rigid ? glm::length(rigid->velocity()) : 0.0f;
            burstControl.count = static_cast<int>(std::floor(speed * effectOfVelocityOnParticleEmission));
            if (ParticleEmitter* ps = k.ps->get()) {
                ps->SetBurst(0, burstControl);
                ps->Play();
            }
        }
        Stop();
        if (k.sound && audioSource) audioSource->PlayOneShot(k.sound);
        if (rigid) rigid->useGravity = false;
        collisionHappened = true;
        return;
    }
    if (contactHash == projectileHash) return;  // projectiles pass each other
    Seat(other);
    Stop();
    // Drops the effect of an earlier flight, so ReturnToPool has none to switch off.
    currentParticleInstance = nullptr;
    if (rigid) rigid->useGravity = false;
    collisionHappened = true;
}
