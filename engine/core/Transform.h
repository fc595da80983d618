#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The frame a rotation or translation is given in: the object's own axes or the world's.
enum class Space { Self, World };

/// Every object has exactly one, created with it. Right-handed, Y up, forward is local -Z.
class Transform final : public Component {
  public:
    vec3 localPosition() const { return localPosition_; }
    quat localRotation() const { return localRotation_; }
    vec3 localScale() const { return localScale_; }
    void SetLocalPosition(vec3 p);
    void SetLocalRotation(quat q);
    void SetLocalScale(vec3 s);
    vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalEulerAngles(vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }

    vec3 position() const;
    quat rotation() const;
    void SetPosition(vec3 p);
    void SetRotation(quat q);
    void SetPositionAndRotation(vec3 p, quat q);
    vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetEulerAngles(vec3 degrees) { SetRotation(EulerDegrees(degrees)); }
    /// World scale, ignoring rotation-induced shear.
    vec3 lossyScale() const;

    vec3 forward() const { return rotation() * kForward; }
    vec3 right() const { return rotation() * kRight; }
    vec3 up() const { return rotation() * kWorldUp; }

    const mat4& localToWorld() const;
    mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    vec3 TransformPoint(vec3 p) const { return vec3(localToWorld() * vec4(p, 1)); }
    vec3 InverseTransformPoint(vec3 p) const { return vec3(worldToLocal() * vec4(p, 1)); }
    vec3 TransformDirection(vec3 d) const { return rotation() * d; }

    /// Turns by Euler angles in degrees (Z, then X, then Y). Self: about the object's own axes,
    /// after its current rotation; World: about the world's axes, before it.
    void Rotate(vec3 eulerDegrees, Space relativeTo = Space::Self);
    /// Turns by angle degrees about axis, given in own or world space.
    void Rotate(vec3 axis, float angleDegrees, Space relativeTo = Space::Self);
    /// Moves by offset, given along the object's own axes (rotation only, scale ignored) or the
    /// world's.
    void Translate(vec3 offset, Space relativeTo = Space::Self);

    /// Turns forward toward target.
    void LookAt(vec3 target, vec3 up = kWorldUp);

    Transform* parent() const { return parent_; }
    /// Re-parents. worldPositionStays keeps the world placement; false keeps the local values.
    /// A null parent makes the object a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    bool IsChildOf(const Transform& other) const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    /// Moves this transform to index i among its siblings (0 = first).
    void SetSiblingIndex(int i);
    /// Counts every change of any transform in the process; equal counts mean nothing moved
    /// (physics queries use it to skip re-syncing colliders).
    static uint64_t changeCount() { return changes_; }

    /// Descendant by slash-separated path of names ("Body/Head"); null when absent.
    Transform* Find(std::string_view path) const;

  private:
    friend class Object;
    friend class World;
    void MarkDirty() const;
    vec3 localPosition_{0};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    static inline uint64_t changes_ = 0;
    mutable mat4 world_{1};
    mutable bool dirty_ = true;
};

}  // namespace engine
