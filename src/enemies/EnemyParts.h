#pragma once
#include "engine/animation/Animator.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SkinnedMeshRenderer.h"

class EnemyBasic;

/// One rigid part of an enemy's body: frozen for animation while alive, physics after death.
class RagdollElement final : public engine::Component {
  public:
    static void Describe(engine::Fields<RagdollElement>&) {}
    void OnStart() override { Ragdoll(false); }
    /// true hands the part to physics (gravity, not kinematic); false freezes it for animation.
    void Ragdoll(bool activate);

  private:
    engine::Ref<engine::Rigidbody> rig;
};

/// The enemy's three looks, put into every material slot of its body's renderer.
class EnemyDeadMat final : public engine::Component {
  public:
    engine::Material* deadMat = nullptr;
    engine::Material* outlineMat = nullptr;
    engine::Material* defaultMat = nullptr;

    static void Describe(engine::Fields<EnemyDeadMat>& f);
    void OnStart() override;
    void SetMat(engine::Material* mat);
    void SetDeadMaterial() { SetMat(deadMat); }
    void SetOutLineMaterial() { SetMat(outlineMat); }
    void SetDefaultMaterial() { SetMat(defaultMat); }

  private:
    engine::Ref<engine::SkinnedMeshRenderer> render;
};

/// Turns the enemy's head toward the camera while the enemy faces the player.
class EnemyIK final : public engine::Component {
  public:
    static void Describe(engine::Fields<EnemyIK>&) {}
    void OnStart() override;
    void OnIK(int layer) override;
    float lookWeight() const { return lk; }

  private:
    engine::Ref<EnemyBasic> basic;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Camera> cam;
    float lk = 0;
};

/// Marks the transform that holds the enemy's weapon.
class GunPos final : public engine::Component {
  public:
    static void Describe(engine::Fields<GunPos>&) {}
};

/// The enemy's weapon: one bullet per Attack, with a muzzle flash.
class EnemyGun final : public engine::Component {
  public:
    engine::Ref<engine::Transform> spawnPos;
    engine::Ref<engine::ParticleEmitter> shootSystem;
    const engine::Template* bulletPrefab = nullptr;

    static void Describe(engine::Fields<EnemyGun>& f);
    void Attack(engine::vec3 targetPos, engine::vec3 offset);
};

/// An enemy bullet: harmless, it only flashes the hit overlay once when it touches the player.
class EnemyBulletLogic final : public engine::Component {
  public:
    static void Describe(engine::Fields<EnemyBulletLogic>&) {}
    void OnTriggerEnter(engine::Collider& other) override;
    /// A bullet that passes close by the camera without touching is heard whizzing past.
    void OnUpdate() override;
    bool hasHit() const { return hit; }

  private:
    bool hit = false;
    bool whizzed = false;
};

/// Kills the enemy it sits on 0.1 s after its start and removes it 5 s later.
class EnemyKiller final : public engine::Component {
  public:
    static void Describe(engine::Fields<EnemyKiller>&) {}
    void OnStart() override { StartRoutine(Kill()); }

  private:
    engine::Routine Kill();
};

/// Removes its own object `time` seconds of game time after its start.
class DestroyMe final : public engine::Component {
  public:
    float time = 15;
    static void Describe(engine::Fields<DestroyMe>& f) { f.Field("time", &DestroyMe::time); }
    void OnStart() override;
};
