/*
 * Keeps a tree of local placements and derives world values from it. Setters store local values
 * and mark the subtree dirty; localToWorld rebuilds the cached matrix when it is next read.
 * World-space setters convert through the parent and end in the local ones. Re-parenting also
 * carries the object into its new parent's scene and has the world work out again what is active.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

void Transform::MarkDirty() const {
    // Counted before the early return, so a change to a node that is already dirty still shows in
    // changeCount.
    ++changes_;
    if (dirty_) return;  // a dirty node's subtree is dirty already
    dirty_ = true;
    for (Transform* c : children_)
        c->MarkDirty();
}

void Transform::SetLocalPosition(vec3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(quat q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(vec3 s) {
    localScale_ = s;
    MarkDirty();
}

const mat4& Transform::localToWorld() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (10, 0, 0), the local point (1, 0, 0) lands at (12, 0, 0).
        mat4 local = glm::translate(mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(mat4(1), localScale_);
        // Reading the parent rebuilds its dirty ancestors first, so this node is not left clean
        // under a dirty one. MarkDirty's early return rests on that rule.
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

vec3 Transform::position() const {
    return vec3(localToWorld()[3]);
}

// Multiplies the local rotations up the chain instead of taking the matrix apart, so scale does
// not distort the result.
quat Transform::rotation() const {
    quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return glm::normalize(q);
}

vec3 Transform::lossyScale() const {
    vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

void Transform::SetPosition(vec3 p) {
    SetLocalPosition(parent_ ? vec3(parent_->worldToLocal() * vec4(p, 1)) : p);
}

void Transform::SetRotation(quat q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(vec3 p, quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Rotate(vec3 eulerDegrees, Space relativeTo) {
    const quat q = EulerDegrees(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(vec3 axis, float angleDegrees, Space relativeTo) {
    if (glm::length(axis) < 1e-9f) return;  // no axis, no turn
    const quat q = glm::angleAxis(glm::radians(angleDegrees), glm::normalize(axis));
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Translate(vec3 offset, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? rotation() * offset : offset));
}

void Transform::LookAt(vec3 target, vec3 up) {
    const vec3 d = target - position();
    // A target at this very position gives no direction, so the rotation stays as it is.
    if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// A transform counts as its own child, which lets SetParent's cycle check refuse parenting a node
// to itself as well.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (!ENGINE_ASSERT(!(parent && parent->IsChildOf(*this)), "SetParent would make a cycle")) return;
    if (parent) {
        const std::string refused = parent->object().RefusesAddition("child", object().name());
        if (!ENGINE_ASSERT(refused.empty(), refused + ": parent it before Destroy, or elsewhere")) return;
    }
    // Read before the links change, since all three are worked out through parent_.
    const vec3 wp = position();
    const quat wr = rotation();
    const vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        if (parent_) {
            // Divides the old world scale by the new parent's: 6 under a parent of 3 becomes 2. An
            // axis where the parent's scale is 0 takes the world value undivided.
            const vec3 ps = parent_->lossyScale();
            localScale_ =
                vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z);
        } else {
            localScale_ = ws;
        }
        MarkDirty();
    }
    Object& o = object();
    if (parent_ && parent_->object().scene() != o.scene()) o.SetSceneRecursive(parent_->object().scene());
    // Comes last because it may run OnEnable or OnDisable callbacks, which should find the links,
    // placement and scene already settled.
    o.world().RefreshSubtree(o);
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped against the list without this transform: of four siblings three remain, so index 9
    // becomes 3, the end.
    const size_t at = static_cast<size_t>(std::clamp(i, 0, static_cast<int>(sib.size())));
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// An empty path gives this transform. The first child with a matching name is taken and there is
// no going back: with two children named "Body", "Body/Head" searches only the first.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->object().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

}  // namespace engine
