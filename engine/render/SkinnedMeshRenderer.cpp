/*
 * Turns a mesh's named joints into skinning matrices and can skin one point on the CPU.
 * JointMatrices looks the names up below the root once per mesh and caches the bones; later calls
 * only read the bones' current world matrices. SkinPoint takes that list of matrices.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Depth first, starting with t itself, so with duplicate names the first one met wins.
Transform* FindByName(Transform& t, const std::string& name) {
    if (t.object().name() == name) return &t;
    for (Transform* c : t.children())
        if (Transform* hit = FindByName(*c, name)) return hit;
    return nullptr;
}

}  // namespace

bool SkinnedMeshRenderer::JointMatrices(std::vector<mat4>& out) {
    out.clear();
    if (!mesh || !mesh->skinned()) return false;
    // A failed bind is remembered as well, so its error is logged once and the search runs again
    // only after mesh changes.
    if (boundMesh_ != mesh) {
        boundMesh_ = mesh;
        bindFailed_ = false;
        bones_.clear();
        Transform& root = rootBone ? rootBone->transform() : transform();
        for (const std::string& name : mesh->skin.jointNames) {
            Transform* bone = FindByName(root, name);
            if (!bone) {
                Log::Error(object().name() + ": SkinnedMeshRenderer: no bone '" + name + "' below '" +
                           root.object().name() + "' for the joints of " + mesh->path());
                bindFailed_ = true;
                break;
            }
            bones_.push_back(bone);
        }
    }
    if (bindFailed_) return false;
    out.reserve(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Transform* b = bones_[i].get();
        // out may already hold the matrices of earlier bones here, so callers must go by the
        // result, not by the size of out.
        if (!b) return false;  // a bone destroyed under a live renderer
        // Right to left: the inverse bind matrix takes a vertex from mesh space to the joint's
        // space, then the bone carries it to the world.
        out.push_back(b->localToWorld() * mesh->skin.inverseBind[i]);
    }
    return true;
}

// The weights are used as stored, so they must add up to 1; with joints from JointMatrices the
// result is in world space.
vec3 SkinnedMeshRenderer::SkinPoint(const Mesh& m, size_t i, const std::vector<mat4>& joints) {
    const glm::u8vec4 j = m.joints[i];
    const vec4 w = m.weights[i];
    mat4 skin = w.x * joints[j.x] + w.y * joints[j.y] + w.z * joints[j.z] + w.w * joints[j.w];
    return vec3(skin * vec4(m.positions[i], 1));
}

}  // namespace engine
