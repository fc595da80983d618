#pragma once
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class RagdollElement;
class EnemyGun;

/// An enemy: waits until the running player comes close, then runs to cover (or stands), turns to
/// the player and fires; dies into a ragdoll.
class EnemyBasic final : public engine::Component {
  public:
    enum class Behavior { Passive = 0, Agressive = 1 };
    /// The agent's stopping distance on the way to cover (metres); also the reach of "at cover".
    static constexpr float kCoverStoppingDistance = 1;

    bool distanceAttack = false;
    float distance = 0;
    float rotationLerpSpeed = 15;
    float timeToAttack = 1;

  private:
    float attackTimer = 0;

  public:
    engine::Ref<engine::Rigidbody> defaultForceRig;
    std::vector<engine::Ref<engine::CapsuleCollider>> myCollider;
    bool canBeKilled = false;
    const engine::Template* myBodyMesh = nullptr;
    engine::Ref<engine::Transform> cover;
    bool reachCover = false;
    bool roll = false;
    bool kneel = false;

  private:
    std::vector<engine::Ref<RagdollElement>> ragdolls;

  public:
    float speed = 0;

  private:
    engine::Ref<engine::NavMeshAgent> nav;
    engine::Ref<engine::Animator> anim;

  public:
    Behavior myBehavior = Behavior::Passive;
    float rotationCompensate = 0;
    const engine::Template* gunPrefab = nullptr;
    engine::Ref<engine::Transform> gunTransRot;

  private:
    engine::Ref<EnemyGun> gun;

  public:
    float attackSpeed = 1;

  private:
    float attack = 0;

  public:
    engine::vec2 bulletOffset{0, 0};
    bool alive = true;
    bool lookOnPlayer = true;

  private:
    engine::Ref<engine::Object> body;

  public:
    engine::Ref<engine::Object> player;
    bool aimInMe = false;

  private:
    bool underAim = false;
    float currentAnimSpeed = 0;
    float requiredAnimSpeed = 0;

  public:
    static void Describe(engine::Fields<EnemyBasic>& f);
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    void SetBehaviour(bool agressive);
    bool ReadyToAttack();
    void ShootingSystem();
    void ControlOfAnimationSpeed();
    void ControlOfAimData();
    void ControlNewLogicTimeshiftOutline(bool outline);
    /// Kills the enemy: colliders off, ragdoll on, dead material; safe to call twice.
    void Die();

    engine::Object* bodyObject() const { return body.get(); }
    float animSpeed() const { return currentAnimSpeed; }
};
