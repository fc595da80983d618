#include "engine/render/StaticBatches.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void StaticBatches::Draw(const std::vector<const MeshRenderer*>& renderers, const Material& fallback,
                         std::vector<MeshDraw>& out) {
    if (renderers != built_) Rebuild(renderers, fallback);
    for (auto& [material, mesh] : meshes_)
        if (!mesh->positions.empty()) {
            MeshDraw d{mesh.get(), mat4(1), material};
            d.staticBatch = true;
            out.push_back(d);
        }
}

void StaticBatches::Release(const std::function<void(const Mesh*)>& forget) {
    held_ = false;
    for (const std::unique_ptr<Mesh>& m : kept_)
        if (forget) forget(m.get());
    kept_.clear();
}

void StaticBatches::Rebuild(const std::vector<const MeshRenderer*>& renderers, const Material& fallback) {
    built_ = renderers;
    ++rebuilds_;
    if (held_) {
        for (auto& [material, mesh] : meshes_)
            kept_.push_back(std::move(mesh));
        meshes_.clear();
    }
    for (auto& [material, mesh] : meshes_) {
        mesh->positions.clear();
        mesh->normals.clear();
        mesh->colors.clear();
        mesh->uvs.clear();
    }
    for (const MeshRenderer* r : renderers) {
        const Mesh* src = r->drawnMesh();
        if (!src) continue;
        const Material* m = r->material() ? r->material() : &fallback;
        std::unique_ptr<Mesh>& dst = meshes_[m];
        if (!dst) dst = std::make_unique<Mesh>();
        const mat4 world = r->transform().localToWorld();
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(world)));
        for (size_t i = 0; i < src->positions.size(); ++i) {
            dst->positions.push_back(vec3(world * vec4(src->positions[i], 1)));
            const vec3 n = i < src->normals.size() ? src->normals[i] : vec3(0, 1, 0);
            dst->normals.push_back(glm::normalize(normalMat * n));
            dst->colors.push_back(i < src->colors.size() ? src->colors[i] : vec4(1));
            dst->uvs.push_back(i < src->uvs.size() ? src->uvs[i] : vec2(0));
        }
    }
    for (auto& [material, mesh] : meshes_)
        mesh->FinishSmoothNormals();  // also bumps the version, so the GPU copy is refreshed
}

}  // namespace engine
