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
    m.smoothNormals.clear();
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
        const Bounds box = WorldBounds(*b.mesh, d.model);
        d.centre = box.centre;
        d.extent = box.extent;
        out.push_back(d);
    }
}

namespace {

// A piece's most distant version of at most that detail level, and what that version leaves out,
// in its own units.
const Mesh& Version(const Mesh& near, int level, float& feature) {
    const Mesh* m = &near;
    feature = 0;
    while (m->lowDetail && m->lowDetail->detailLevel <= level) {
        feature = m->lowDetailFeature;
        m = m->lowDetail;
    }
    return *m;
}

}  // namespace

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
        if (WorldBounds(*r->drawnMesh(), r->transform().localToWorld()).radius() > kCellSize)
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
            b.mesh->lowDetail = nullptr;
            ++b.mesh->version;
        }
    // Only the cells whose pieces changed are merged again (a battle-zone set shown or gone
    // touches a few).
    for (const auto& [key, pieces] : cells) {
        Batch& b = batches_[key];
        if (!b.mesh) b.mesh = std::make_unique<Mesh>();
        std::vector<uint64_t> orders;
        for (const MeshRenderer* r : pieces)
            orders.push_back(r->creationOrder());
        if (b.pieces == orders) continue;
        b.pieces = std::move(orders);
        const Material& look = *std::get<0>(key);
        const bool tinted = !look.transparent();
        // The cell's far versions are one per detail level its pieces have, each piece in its far
        // version of that level, or of the nearest level below it that it has.
        std::vector<int> levels{0};
        for (const MeshRenderer* r : pieces)
            for (const Mesh* m = r->drawnMesh()->lowDetail; m; m = m->lowDetail)
                if (std::find(levels.begin(), levels.end(), m->detailLevel) == levels.end())
                    levels.push_back(m->detailLevel);
        std::sort(levels.begin(), levels.end());
        while (b.far.size() + 1 < levels.size())
            b.far.push_back(std::make_unique<Mesh>());
        Mesh* chain = b.mesh.get();
        for (size_t k = 0; k < levels.size(); ++k) {
            Mesh& dst = k == 0 ? *b.mesh : *b.far[k - 1];
            Clear(dst);
            float worst = 0;  // metres: the largest thing this version leaves out of any piece
            for (const MeshRenderer* r : pieces) {
                const mat4 world = r->transform().localToWorld();
                const Material* m = r->material() ? r->material() : &fallback;
                float feature = 0;
                Append(Version(*r->drawnMesh(), levels[k], feature), world,
                       tinted ? m->color.ToVec4() : vec4(1), dst);
                worst = std::max(worst, feature * SmallestScale(world));
            }
            // Smooth normals only bend an outline's hull and a rim light: a look without either
            // skips them (the slow part of a merge). The version moves, so the GPU copy follows.
            if (look.outline || look.rim != vec3(0)) {
                dst.FinishSmoothNormals();
            } else {
                dst.FinishBounds();
                ++dst.version;
            }
            dst.lowDetail = nullptr;
            dst.detailLevel = levels[k];
            if (k > 0) {
                chain->lowDetail = &dst;
                chain->lowDetailFeature = worst;
                chain = &dst;
            }
        }
    }
}

}  // namespace engine
