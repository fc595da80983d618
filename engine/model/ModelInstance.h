#pragma once
#include "engine/model/Model.h"

namespace engine {

class Object;
class Transform;

/// Creates the model's scene as objects below `parent` (a new root object when null): one object
/// per node, in the file's child order, with the node's rest transform; a node with a plain mesh
/// gets a MeshRenderer, one with a skinned mesh a SkinnedMeshRenderer whose bones are found below
/// the returned object. `material` (null: the model's own first material or the default) fills
/// every renderer's slot. Returns the object that stands for the scene.
Object& InstantiateModel(const Model& model, Transform* parent = nullptr, Material* material = nullptr);

}  // namespace engine
