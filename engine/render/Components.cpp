// Authored fields of the simple render components.
#include <map>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
// Shared by MeshRenderer and SkinnedPart, so both accept the same spellings in authored content.
const std::vector<std::pair<std::string, PrimitiveType>> kPrimitiveNames = {
    {"None", PrimitiveType::None},         {"Box", PrimitiveType::Box},
    {"Sphere", PrimitiveType::Sphere},     {"Capsule", PrimitiveType::Capsule},
    {"Cylinder", PrimitiveType::Cylinder}, {"Plane", PrimitiveType::Plane},
    {"Quad", PrimitiveType::Quad}};
}  // namespace

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
    f.Enum("primitive", &MeshRenderer::primitive, kPrimitiveNames);
    f.Field("mesh", &MeshRenderer::mesh);
    f.Field("materials", &MeshRenderer::materials);
    f.Field("batch", &MeshRenderer::batch);
}

void SkinnedPart::Describe(Fields<SkinnedPart>& f) {
    f.Field("bone", &SkinnedPart::bone);
    f.Enum("primitive", &SkinnedPart::primitive, kPrimitiveNames);
    f.Field("mesh", &SkinnedPart::mesh);
    f.Field("position", &SkinnedPart::position);
    f.Field("rotation", &SkinnedPart::rotation);
    f.Field("scale", &SkinnedPart::scale);
    f.Field("material", &SkinnedPart::material);
}

void SkinnedMeshRenderer::Describe(Fields<SkinnedMeshRenderer>& f) {
    f.Field("parts", &SkinnedMeshRenderer::parts);
    f.Field("mesh", &SkinnedMeshRenderer::mesh);
    f.Field("rootBone", &SkinnedMeshRenderer::rootBone);
    // Authored content fills materials_ directly and does not pass through SetMaterials, so
    // authored_ is not touched here.
    f.Field("materials", &SkinnedMeshRenderer::materials_);
}

namespace {

// An index outside the list wraps round in both directions: with three materials, 5 gives slot 2
// and -1 also gives slot 2. The second addition of n is needed because % keeps the sign of a
// negative index. An empty list gives null, which also avoids a division by zero.
Material* Slot(const std::vector<Material*>& list, int index) {
    if (list.empty()) return nullptr;
    const int n = static_cast<int>(list.size());
    return list[static_cast<size_t>(((index % n) + n) % n)];
}

// Authored material × tint, made once per pair; materials live as long as the process.
Material* Tinted(const Material& base, const Material& tint) {
    // The key is the pair of addresses, not the contents, so a colour changed on either material
    // after the first call does not reach the copy already made.
    static std::map<std::pair<const Material*, const Material*>, std::unique_ptr<Material>> made;
    auto& m = made[{&base, &tint}];
    if (!m) {
        m = std::make_unique<Material>(base);
        // Colours multiply channel by channel, alpha included: 0.5 under a tint of 0.8 becomes
        // 0.4. The rim is taken from the tint, and everything else stays as in the base.
        m->color = {base.color.r * tint.color.r, base.color.g * tint.color.g, base.color.b * tint.color.b,
                    base.color.a * tint.color.a};
        m->rim = tint.rim;
        m->rimPower = tint.rimPower;
        // The product already holds the authored colour. Were it handed back through SetMaterials
        // with this flag still set, MaterialOf would multiply it a second time.
        m->tintsAuthored = false;
    }
    return m.get();
}

}  // namespace

// The list in place before the first swap is kept as the authored one, and later swaps leave it
// alone. A tint therefore multiplies the authored colour and not the previous tint. An empty list
// is not remembered, so authored_ is filled from the first list that has entries.
void SkinnedMeshRenderer::SetMaterials(std::vector<Material*> m) {
    if (authored_.empty()) authored_ = materials_;
    materials_ = std::move(m);
}

// Only a material marked tintsAuthored is combined with the authored one; others replace it
// outright. Each list wraps by its own length, so a single tint can cover a whole model: with
// three authored materials and one tint, a part with material 2 takes tint slot 0 and authored
// slot 2.
Material* SkinnedMeshRenderer::MaterialOf(const SkinnedPart& p) const {
    Material* m = Slot(materials_, p.material);
    if (!m || !m->tintsAuthored) return m;
    Material* base = Slot(authored_, p.material);
    // Before any swap authored_ is empty and base is null, so the material is used as it is. The
    // same holds when the swap put the authored material itself back, which must not be multiplied
    // by itself.
    return base && base != m ? Tinted(*base, *m) : m;
}

void LineRenderer::Describe(Fields<LineRenderer>& f) {
    f.Field("positions", &LineRenderer::positions);
    f.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    f.Field("startWidth", &LineRenderer::startWidth);
    f.Field("endWidth", &LineRenderer::endWidth);
    f.Field("startColor", &LineRenderer::startColor);
    f.Field("endColor", &LineRenderer::endColor);
    f.Enum("blend", &LineRenderer::blend, {{"Alpha", BlendMode::Alpha}, {"Additive", BlendMode::Additive}});
    f.Field("nearClip", &LineRenderer::nearClip);
    f.Field("minPixelWidth", &LineRenderer::minPixelWidth);
}

// Writing past the end grows the line, and the points skipped over become the origin: setting
// index 2 on an empty line gives three points, the first two at zero. A negative index is ignored.
void LineRenderer::SetPosition(int i, vec3 p) {
    if (i < 0) return;
    if (static_cast<size_t>(i) >= positions.size()) positions.resize(static_cast<size_t>(i) + 1, vec3(0));
    positions[static_cast<size_t>(i)] = p;
}

// The result is a copy in either mode, so changing it does not move the line. Local points go
// through the object's transform at each call and follow it as it moves.
std::vector<vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<vec3> out;
    out.reserve(positions.size());
    for (vec3 p : positions)
        out.push_back(transform().TransformPoint(p));
    return out;
}

void SpriteRenderer::Describe(Fields<SpriteRenderer>& f) {
    f.Field("sprite", &SpriteRenderer::sprite);
    f.Field("color", &SpriteRenderer::color);
    f.Field("flipX", &SpriteRenderer::flipX);
    f.Field("flipY", &SpriteRenderer::flipY);
}

// Without a sprite, or with a scale that cannot be divided by, the size falls back to 1 by 1.
// Otherwise a picture 128 wide at 100 pixels per unit is 1.28 units wide.
vec2 SpriteRenderer::size() const {
    if (!sprite || sprite->pixelsPerUnit <= 0) return {1, 1};
    return sprite->size() / sprite->pixelsPerUnit;
}

void Light::Describe(Fields<Light>& f) {
    f.Field("color", &Light::color);
    f.Field("intensity", &Light::intensity);
}

vec3 Light::direction() const {
    return glm::normalize(transform().forward());
}

void RenderSettings::Describe(Fields<RenderSettings>& f) {
    f.Field("ambientColor", &RenderSettings::ambientColor);
    f.Field("fog", &RenderSettings::fog);
    f.Field("fogColor", &RenderSettings::fogColor);
    f.Field("fogStart", &RenderSettings::fogStart);
    f.Field("fogEnd", &RenderSettings::fogEnd);
    f.Field("skyTopColor", &RenderSettings::skyTopColor);
    f.Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
    f.Field("groundColor", &RenderSettings::groundColor);
    f.Field("vignette", &RenderSettings::vignette);
}

// This override and the five after it have the same body, but *this has a different type in each,
// which one shared version in the base class could not pass on.
void MeshRenderer::OnLiveChanged(bool live) {
    TrackLive(*this, live);
}

void SkinnedMeshRenderer::OnLiveChanged(bool live) {
    TrackLive(*this, live);
}

void LineRenderer::OnLiveChanged(bool live) {
    TrackLive(*this, live);
}

void SpriteRenderer::OnLiveChanged(bool live) {
    TrackLive(*this, live);
}

void Light::OnLiveChanged(bool live) {
    TrackLive(*this, live);
}

void RenderSettings::OnLiveChanged(bool live) {
    TrackLive(*this, live);
}

}  // namespace engine
