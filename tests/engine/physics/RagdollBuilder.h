/*
 * Turns a fixed table of body parts into linked objects, each with a capsule and a rigidbody, and
 * with a joint unless it is the root. Rows are built from top to bottom and name their parent by
 * index, so a parent has to stand above its children. The result keeps the table's order, which
 * lets tests pick parts by index, such as 2 for the chest.
 */
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {

/// A 12-part humanoid ragdoll (pelvis, spine, chest, head, upper and lower arms and legs), each
/// part's pivot at its joint as in an animated rig. Returns the parts, pelvis first.
inline std::vector<Rigidbody*> BuildRagdoll(vec3 at, bool kinematic = false) {
    struct Part {
        const char* name;
        int parent;  // index into the parts made so far, -1 for the root
        // Measured from `at`, not from the parent part: the left lower arm at x = -0.55 sits 0.3 m
        // beyond the upper arm at -0.25.
        vec3 pivot;  // relative to `at`
        float radius, height;
        CapsuleCollider::Axis dir;
        // Offset of the capsule from the pivot, which puts the shape along the limb while the
        // object's origin stays at the joint.
        vec3 center;
        float mass;
        // Ignored for the pelvis, which has no parent and so gets no joint.
        Joint::Type joint;
        vec3 axis;
    };
    using A = CapsuleCollider::Axis;
    using J = Joint::Type;
    const Part parts[] = {
        {"pelvis", -1, {0, 0, 0}, 0.15f, 0.4f, A::X, {0, 0, 0}, 3, J::Fixed, {}},
        {"spine", 0, {0, 0.15f, 0}, 0.13f, 0.35f, A::X, {0, 0.1f, 0}, 2.5f, J::ConeTwist, {0, 1, 0}},
        {"chest", 1, {0, 0.35f, 0}, 0.15f, 0.45f, A::X, {0, 0.12f, 0}, 3, J::ConeTwist, {0, 1, 0}},
        {"head", 2, {0, 0.62f, 0}, 0.11f, 0.26f, A::Y, {0, 0.12f, 0}, 1.5f, J::ConeTwist, {0, 1, 0}},
        {"upperArm.L", 2, {-0.25f, 0.5f, 0}, 0.06f, 0.32f, A::X, {-0.15f, 0, 0}, 1, J::ConeTwist, {-1, 0, 0}},
        {"lowerArm.L", 4, {-0.55f, 0.5f, 0}, 0.05f, 0.3f, A::X, {-0.15f, 0, 0}, 0.8f, J::Hinge, {0, 0, 1}},
        {"upperArm.R", 2, {0.25f, 0.5f, 0}, 0.06f, 0.32f, A::X, {0.15f, 0, 0}, 1, J::ConeTwist, {1, 0, 0}},
        {"lowerArm.R", 6, {0.55f, 0.5f, 0}, 0.05f, 0.3f, A::X, {0.15f, 0, 0}, 0.8f, J::Hinge, {0, 0, 1}},
        {"upperLeg.L", 0, {-0.1f, -0.1f, 0}, 0.08f, 0.45f, A::Y, {0, -0.22f, 0}, 2, J::ConeTwist, {0, -1, 0}},
        {"lowerLeg.L", 8, {-0.1f, -0.55f, 0}, 0.06f, 0.45f, A::Y, {0, -0.22f, 0}, 1.5f, J::Hinge, {1, 0, 0}},
        {"upperLeg.R", 0, {0.1f, -0.1f, 0}, 0.08f, 0.45f, A::Y, {0, -0.22f, 0}, 2, J::ConeTwist, {0, -1, 0}},
        {"lowerLeg.R", 10, {0.1f, -0.55f, 0}, 0.06f, 0.45f, A::Y, {0, -0.22f, 0}, 1.5f, J::Hinge, {1, 0, 0}},
    };
    std::vector<Rigidbody*> out;
    std::vector<Object*> objects;
    for (const Part& p : parts) {
        Transform* parent = p.parent < 0 ? nullptr : &objects[static_cast<size_t>(p.parent)]->transform();
        Object& o = Object::Create(p.name, parent);
        // Sets the world position directly, so the offsets of the parents do not add up.
        o.transform().SetPosition(at + p.pivot);
        auto& c = o.AddComponent<CapsuleCollider>();
        c.radius = p.radius;
        c.height = p.height;
        c.direction = p.dir;
        c.center = p.center;
        auto& rb = o.AddComponent<Rigidbody>();
        rb.mass = p.mass;
        rb.isKinematic = kinematic;
        rb.angularDrag = 0.5f;
        if (p.parent >= 0) {
            // No connected body is named; the joint finds the body of the parent object.
            auto& j = o.AddComponent<Joint>();
            j.type = p.joint;
            j.axis = p.axis;
            // Has to be perpendicular to `axis`. The hinges turn about Z or X, so Y fits both; the
            // cone joints point along X or Y, so Z fits them.
            j.swingAxis = p.joint == J::Hinge ? vec3(0, 1, 0) : vec3(0, 0, 1);
            j.twistLimit = 15;
            j.swing1Limit = 40;
            j.swing2Limit = 30;
            // Among the hinges, the lower legs run along Y and may bend from -5 to 120 degrees,
            // the lower arms from 0 to 120.
            j.lowLimit = p.dir == A::Y ? -5.0f : 0.0f;
            j.highLimit = 120;
        }
        objects.push_back(&o);
        out.push_back(&rb);
    }
    return out;
}

}  // namespace engine::test
