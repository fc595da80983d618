/*
 * Turns a loaded model into an object tree: InstantiateModel creates one root, and Make recurses
 * through the node list below it, adding renderers where a node has a mesh.
 */
#include "engine/model/ModelInstance.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {

// A far-version node returns before the child loop, so its whole subtree is left out too. `index`
// must be valid for m.nodes; nothing checks it here.
void Make(const Model& m, int index, Object& root, Transform& parent, Material* material) {
    const ModelNode& n = m.nodes[static_cast<size_t>(index)];
    // A far version is drawn in its near one's place, never beside it.
    if (n.mesh >= 0 && Model::FarLevel(m.meshNames[static_cast<size_t>(n.mesh)])) return;
    Object& o = Object::Create(n.name, &parent);
    o.transform().SetLocalPosition(n.translation);
    o.transform().SetLocalRotation(n.rotation);
    o.transform().SetLocalScale(n.scale);
    if (n.mesh >= 0) {
        // get() passes no ownership, so the mesh must outlive the renderers given it.
        Mesh* mesh = m.meshes[static_cast<size_t>(n.mesh)].get();
        if (mesh->skinned()) {
            auto& r = o.AddComponent<SkinnedMeshRenderer>();
            r.mesh = mesh;
            // The scene's root, not this node, since bones may sit in another branch.
            r.rootBone = &root;
            if (material) r.SetMaterials({material});
        } else {
            auto& r = o.AddComponent<MeshRenderer>();
            r.mesh = mesh;
            if (material) r.materials = {material};
        }
    }
    for (int c : n.children)
        Make(m, c, root, o.transform(), material);
}

}  // namespace

Object& InstantiateModel(const Model& model, Transform* parent, Material* material) {
    Object& root = Object::Create(model.path().empty() ? "Model" : model.path(), parent);
    for (int r : model.roots)
        Make(model, r, root, root.transform(), material);
    return root;
}

}  // namespace engine
