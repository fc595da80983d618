#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct JointData;
}

/// A ragdoll joint, authored on the child part beside its Rigidbody. It ties the part to
/// `connectedBody`, or, when that is unset, to the nearest Rigidbody on an ancestor object.
/// Connected parts do not collide with each other.
///
/// The joint frame sits at `anchor` (child local space). Cone-twist: the part twists about `axis`
/// within ±twistLimit and swings away from it within swing1Limit (about `swingAxis`) and
/// swing2Limit (about axis × swingAxis). Hinge: the part turns about `axis` between lowLimit and
/// highLimit. Fixed: no relative motion. Angles are degrees.
///
/// The joint is made once both bodies are in the simulation, from their poses at that moment;
/// it goes away when either body or the joint is disabled.
class Joint final : public Component {
  public:
    Joint();
    ~Joint() override;

    enum class Type { ConeTwist, Hinge, Fixed };
    Type type = Type::ConeTwist;
    Ref<Rigidbody> connectedBody;
    vec3 anchor{0};
    vec3 axis{1, 0, 0};
    vec3 swingAxis{0, 1, 0};
    float twistLimit = 20;
    float swing1Limit = 30;
    float swing2Limit = 30;
    float lowLimit = -45;
    float highLimit = 45;

    /// The body at the other end: connectedBody, else the nearest ancestor's Rigidbody.
    Rigidbody* otherBody() const;
    /// True while the joint acts in the simulation.
    bool isConnected() const;

    static void Describe(Fields<Joint>& f);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsSystem;
    physics_detail::JointData* data_ = nullptr;  // owned by the PhysicsSystem while enabled
};

}  // namespace engine
