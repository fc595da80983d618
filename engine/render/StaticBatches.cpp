#include "engine/render/StaticBatches.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/render/Culling.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

void Clear(Mesh& m) {
    m.positions.clear();
    m.normals.clear();
    m.colors.clear();
    m.uvs.clear();
}

bool SameButColour(const Material& a, const Material& b) {
    return a.lit == b.lit && a.fog == b.fog && a.emission == b.emission && a.outline == b.outline &&
           a.outlineColor.ToVec4() == b.outlineColor.ToVec4() && a.outlineWidth == b.outlineWidth &&
           a.texture == b.texture && a.rim == b.rim && a.rimPower == b.rimPower &&
           a.tintsAuthored == b.tintsAuthored;
}

void Append(const Mesh& src, const mat4& world, vec4 tint, Mesh& dst) {
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(world)));
    for (size_t i = 0; i < src.positions.size(); ++i) {
        dst.positions.push_back(vec3(world * vec4(src.positions[i], 1)));
        const vec3 n = i < src.normals.size() ? src.normals[i] : vec3(0, 1, 0);
        dst.normals.push_back(glm::normalize(normalMat * n));
        dst.colors.push_back((i < src.colors.size() ? src.colors[i] : vec4(1)) * tint);
        dst.uvs.push_back(i < src.uvs.size() ? src.uvs[i] : vec2(0));
    }
}

}  // namespace

const Material* StaticBatches::Look(const Material* m) {
    if (m->transparent()) return m;
    for (const auto& look : looks_)
        if (SameButColour(*look, *m)) return look.get();
    auto look = std::make_unique<Material>(*m);
    look->color = {1, 1, 1, 1};
    looks_.push_back(std::move(look));
    return looks_.back().get();
}

void StaticBatches::Draw(const std::vector<const MeshRenderer*>& renderers, const Material& fallback,
                         std::vector<MeshDraw>& out) {
    if (renderers != built_) Rebuild(renderers, fallback);
    for (auto& [key, b] : batches_) {
        if (b.mesh->positions.empty()) continue;
        MeshDraw d{b.mesh.get(), mat4(1), std::get<0>(key)};
        d.sphere = BoundingSphere(*b.mesh, d.model);
        d.lowDetailFeature = b.hasFar ? b.feature : 0;
        out.push_back(d);
    }
}

void StaticBatches::Rebuild(const std::vector<const MeshRenderer*>& renderers, const Material& fallback) {
    built_ = renderers;
    ++rebuilds_;
    std::map<Key, std::vector<const MeshRenderer*>> cells;
    for (const MeshRenderer* r : renderers) {
        if (!r->drawnMesh()) continue;
        const vec3 at = r->transform().position();
        const Material* look = Look(r->material() ? r->material() : &fallback);
        // A piece larger than a cell (the ground, a quay) would make its cell as large: those of a
        // look are merged apart, with every cell's bounds kept to about a cell.
        if (BoundingSphere(*r->drawnMesh(), r->transform().localToWorld()).w > kCellSize)
            cells[{look, std::numeric_limits<int>::max(), 0}].push_back(r);
        else
            cells[{look, static_cast<int>(std::floor(at.x / kCellSize)),
                   static_cast<int>(std::floor(at.z / kCellSize))}]
                .push_back(r);
    }
    for (auto& [key, b] : batches_)
        if (!cells.count(key) && !b.pieces.empty()) {
            b.pieces.clear();
            Clear(*b.mesh);
            Clear(*b.far);
            b.hasFar = false;
            b.mesh->lowDetail = nullptr;
            ++b.mesh->version;
        }
    // Only the cells whose pieces changed are merged again (a battle-zone set shown or gone
    // touches a few).
    for (const auto& [key, pieces] : cells) {
        Batch& b = batches_[key];
        if (!b.mesh) {
            b.mesh = std::make_unique<Mesh>();
            b.far = std::make_unique<Mesh>();
        }
        std::vector<uint64_t> orders;
        for (const MeshRenderer* r : pieces)
            orders.push_back(r->creationOrder());
        const bool tinted = !std::get<0>(key)->transparent();
        auto tint = [&](const MeshRenderer* r) {
            const Material* m = r->material() ? r->material() : &fallback;
            return tinted ? m->color.ToVec4() : vec4(1);
        };
        if (b.pieces == orders) continue;
        b.pieces = std::move(orders);
        Clear(*b.mesh);
        Clear(*b.far);
        b.feature = 0;
        b.hasFar = false;
        for (const MeshRenderer* r : pieces) {
            const Mesh& src = *r->drawnMesh();
            const mat4 world = r->transform().localToWorld();
            Append(src, world, tint(r), *b.mesh);
            if (src.lowDetail) {
                b.hasFar = true;
                b.feature = std::max(b.feature, src.lowDetailFeature * SmallestScale(world));
            }
        }
        if (b.hasFar) {
            for (const MeshRenderer* r : pieces) {
                const Mesh& src = *r->drawnMesh();
                Append(src.lowDetail ? *src.lowDetail : src, r->transform().localToWorld(), tint(r), *b.far);
            }
            b.far->FinishSmoothNormals();
        }
        b.mesh->FinishSmoothNormals();  // also bumps the version, so the GPU copy is refreshed
        b.mesh->lowDetail = b.hasFar ? b.far.get() : nullptr;
        b.mesh->lowDetailFeature = b.feature;
    }
}

}  // namespace engine
