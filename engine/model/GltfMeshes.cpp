// Meshes and skins of a glTF file, merged per mesh into the engine's flat triangle lists.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <set>

#include <glm/gtc/type_ptr.hpp>

#include "engine/model/GltfParts.h"
#include "engine/model/Model.h"

namespace engine {

namespace {

// A value read as a float, as a file would show it (never cast: it may be NaN or huge).
std::string NumberText(float x) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(x));
    return text;
}

// Holds one vertex attribute flattened into v, width floats per vertex. The width stays 0 when the
// primitive lacks the attribute, and that is what Has() tests.
struct Attr {
    std::vector<float> v;
    int width = 0;
    bool Has() const { return width > 0; }
};

// An absent attribute counts as success and leaves out untouched, so callers must ask Has() before
// reading it. A present one must have an accepted width and exactly count elements;
// AppendPrimitive relies on this when it uses one checked vertex index for all its arrays.
bool ReadAttr(GltfFile& f, const json& attrs, const char* name, const std::string& where, size_t count,
              Attr& out, std::initializer_list<int> widths) {
    if (!attrs.contains(name)) return true;
    if (!f.Accessor(attrs.value(name, -1), where + "/attributes/" + name, out.v, out.width)) return false;
    bool okWidth = false;
    for (int w : widths)
        okWidth = okWidth || w == out.width;
    if (!okWidth) return f.Fail(where + "/attributes/" + name + ": wrong element type");
    if (out.v.size() / static_cast<size_t>(out.width) != count)
        return f.Fail(where + "/attributes/" + name + ": " + std::to_string(out.v.size() / out.width) +
                      " elements for " + std::to_string(count) + " positions");
    return true;
}

// glTF colours are linear; the engine shades in display values, as its JSON materials are written.
float LinearToDisplay(float c) {
    // This is the sRGB transfer curve: a straight segment near black, a power curve above it. A
    // linear 0.5 becomes about 0.735, and 0.002 becomes about 0.026. Negative input takes the
    // straight segment, so pow does not get a negative base.
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

}  // namespace

vec4 ToDisplay(vec4 linear) {
    return {LinearToDisplay(linear.r), LinearToDisplay(linear.g), LinearToDisplay(linear.b), linear.a};
}

namespace {

// Fills jointNames and inverseBind as parallel lists, one entry per joint. Joints are given as
// node numbers, so the model's nodes must have been read before. Names are appended, so out has to
// arrive empty.
bool ReadSkin(GltfFile& f, Model& m, int skin, MeshSkin& out) {
    const std::string where = "/skins/" + std::to_string(skin);
    const json* s = f.Item("skins", skin, "a node's skin");
    if (!s) return false;
    const json& joints = s->value("joints", json::array());
    if (!joints.is_array() || joints.empty())
        return f.Fail(where + "/joints: a skin needs at least one joint");
    if (joints.size() > kMaxSkinJoints)
        return f.Fail(where + "/joints: " + std::to_string(joints.size()) +
                      " joints, the renderer takes at most " + std::to_string(kMaxSkinJoints));
    std::set<std::string> seen;
    for (const json& j : joints) {
        // Anything that is not an integer becomes -1 and fails the range test below, while the
        // error still prints the value as the file has it.
        const int n = j.is_number_integer() ? j.get<int>() : -1;
        if (n < 0 || static_cast<size_t>(n) >= m.nodes.size())
            return f.Fail(where + "/joints: node " + j.dump() + " does not exist");
        const std::string& name = m.nodes[static_cast<size_t>(n)].name;
        if (!seen.insert(name).second)
            return f.Fail(where + "/joints: two joints are named '" + name + "' (bones are found by name)");
        // The file's order must be kept, because JOINTS_0 values are positions in this list.
        out.jointNames.push_back(name);
    }
    // Identity matrices stay in place when the skin names no inverseBindMatrices, as glTF
    // prescribes.
    out.inverseBind.assign(joints.size(), mat4(1));
    if (s->contains("inverseBindMatrices")) {
        std::vector<float> v;
        int width = 0;
        if (!f.Accessor(GltfInt(*s, "inverseBindMatrices", -1), where + "/inverseBindMatrices", v, width))
            return false;
        // The total is checked as well as the width, since the copy below reads 16 floats for each
        // joint: 20 joints need exactly 320.
        if (width != 16 || v.size() != joints.size() * 16)
            return f.Fail(where + "/inverseBindMatrices: expected one MAT4 per joint");
        for (size_t i = 0; i < joints.size(); ++i)
            std::memcpy(&out.inverseBind[i][0][0], &v[i * 16], 16 * sizeof(float));
    }
    return true;
}

// Appends the primitive to the mesh as separate triangles, three new vertices each, so indices are
// resolved here and none are stored. The mesh's skin and the model's materials must be read first.
// On failure the mesh may already hold some of the triangles, so the caller has to drop it.
bool AppendPrimitive(GltfFile& f, const Model& m, const json& p, const std::string& where, Mesh& mesh) {
    if (p.value("mode", 4) != 4) return f.Fail(where + "/mode: only triangle lists (mode 4) are read");
    const json& attrs = p.value("attributes", json::object());
    if (!attrs.contains("POSITION")) return f.Fail(where + "/attributes: no POSITION");
    Attr pos, nrm, col, uv, jnt, wgt;
    if (!f.Accessor(GltfInt(attrs, "POSITION", -1), where + "/attributes/POSITION", pos.v, pos.width))
        return false;
    if (pos.width != 3) return f.Fail(where + "/attributes/POSITION: expected VEC3");
    // POSITION sets the vertex count that the other attributes and the indices are checked
    // against.
    const size_t count = pos.v.size() / 3;
    if (!ReadAttr(f, attrs, "NORMAL", where, count, nrm, {3}) ||
        !ReadAttr(f, attrs, "COLOR_0", where, count, col, {3, 4}) ||
        !ReadAttr(f, attrs, "TEXCOORD_0", where, count, uv, {2}) ||
        !ReadAttr(f, attrs, "JOINTS_0", where, count, jnt, {4}) ||
        !ReadAttr(f, attrs, "WEIGHTS_0", where, count, wgt, {4}))
        return false;
    // The vertex loop tests only the joints and then reads the weights too, so one without the
    // other must be stopped here.
    if (jnt.Has() != wgt.Has()) return f.Fail(where + "/attributes: JOINTS_0 and WEIGHTS_0 come together");
    std::vector<uint32_t> index;
    if (p.contains("indices")) {
        std::vector<float> iv;
        int w = 0;
        if (!f.Accessor(GltfInt(p, "indices", -1), where + "/indices", iv, w)) return false;
        // Indices arrive as floats, which is exact here: Accessor allows at most 2^24 elements,
        // and a float holds each whole number up to that. With 3 vertices, 0 to 2 pass and 3
        // fails.
        for (float x : iv) {
            // Negated so that a NaN (indices stored as floats) fails too.
            if (!(x >= 0 && x < static_cast<float>(count))) {
                return f.Fail(where + "/indices: index " + NumberText(x) + " is past the " +
                              std::to_string(count) + " vertices");
            }
            index.push_back(static_cast<uint32_t>(x));
        }
    } else {
        // Without indices the vertices form triangles in the order they are stored, so numbering
        // them lets one loop serve both cases.
        for (size_t i = 0; i < count; ++i)
            index.push_back(static_cast<uint32_t>(i));
    }
    // Seven indices would leave one over. The triangle loop reads t + 1 and t + 2 without a test
    // of its own and depends on this.
    if (index.size() % 3)
        return f.Fail(where + ": " + std::to_string(index.size()) + " indices do not make triangles");
    // White leaves the vertex colours unchanged when the primitive has no material.
    Color base{1, 1, 1, 1};
    if (p.contains("material")) {
        const int mi = GltfInt(p, "material", -1);
        if (mi < 0 || static_cast<size_t>(mi) >= m.materials.size())
            return f.Fail(where + "/material: material " + std::to_string(mi) + " does not exist");
        base = m.materials[static_cast<size_t>(mi)]->color;
    }
    const size_t joints = mesh.skin.jointNames.size();
    // Joint attributes on a mesh without a skin are read and checked for shape but otherwise
    // ignored, as there are no joints to refer to.
    const bool skinned = jnt.Has() && joints > 0;
    for (size_t t = 0; t < index.size(); t += 3) {
        const vec3 a = glm::make_vec3(&pos.v[index[t] * 3]), b = glm::make_vec3(&pos.v[index[t + 1] * 3]),
                   c = glm::make_vec3(&pos.v[index[t + 2] * 3]);
        // The flat normal stands in when the file has no NORMAL. A triangle without area has a
        // zero cross product, which cannot be normalised without producing NaN, so it gets the up
        // vector instead.
        vec3 face = glm::cross(b - a, c - a);
        face = glm::length(face) > 0 ? glm::normalize(face) : vec3(0, 1, 0);
        for (size_t k = 0; k < 3; ++k) {
            const size_t i = index[t + k];
            mesh.positions.push_back(glm::make_vec3(&pos.v[i * 3]));
            mesh.normals.push_back(nrm.Has() ? glm::normalize(glm::make_vec3(&nrm.v[i * 3])) : face);
            // Starts as opaque white: a missing COLOR_0 leaves all four channels at 1, and a VEC3
            // colour leaves alpha at 1.
            vec4 cv(1);
            if (col.Has())
                for (int ch = 0; ch < col.width; ++ch)
                    cv[ch] = col.v[i * static_cast<size_t>(col.width) + static_cast<size_t>(ch)];
            // The vertex colour is converted before the multiplication because material colours
            // are already display values.
            mesh.colors.push_back(ToDisplay(cv) * base.ToVec4());
            // glTF puts v = 0 at the image's top; textures here are stored bottom row first.
            mesh.uvs.push_back(uv.Has() ? vec2(uv.v[i * 2], 1 - uv.v[i * 2 + 1]) : vec2(0));
            // Skipping leaves joints shorter than positions, which ReadMeshes later uses to find a
            // skinned mesh with an unskinned primitive.
            if (!skinned) continue;
            glm::u8vec4 ji;
            vec4 wi = glm::make_vec4(&wgt.v[i * 4]);
            for (int ch = 0; ch < 4; ++ch) {
                const float j = jnt.v[i * 4 + static_cast<size_t>(ch)];
                // Negated so that a NaN (joints stored as floats) fails too, before any cast.
                if (!(j >= 0 && j < static_cast<float>(joints))) {
                    return f.Fail(where + "/attributes/JOINTS_0: joint " + NumberText(j) +
                                  " is past the skin's " + std::to_string(joints));
                }
                ji[ch] = static_cast<uint8_t>(j);
            }
            // Weights are rescaled to add up to 1: 0.5, 0.25, 0.25, 0.25 add up to 1.25 and become
            // 0.4, 0.2, 0.2, 0.2. If the sum is not positive, the vertex follows its first joint
            // entirely.
            const float sum = wi.x + wi.y + wi.z + wi.w;
            wi = sum > 0 ? wi / sum : vec4(1, 0, 0, 0);
            mesh.joints.push_back(ji);
            mesh.weights.push_back(wi);
        }
    }
    return true;
}

// "<name>_LOD1" to "<name>_LOD3" are the far versions of the mesh "<name>", drawn in its place
// where what they leave out ("farFeature" in their extras, else their level's size by convention)
// is under a pixel. A skinned one must be bound to the same joints, since the near one's joint
// matrices pose it.
bool LinkFarVersions(GltfFile& f, Model& m) {
    const json& meshes = f.doc.value("meshes", json::array());
    // The first pass checks that each far version has its near mesh and records its level. The
    // suffix is five characters long, so "Body_LOD2" looks for "Body".
    for (size_t i = 0; i < m.meshes.size(); ++i) {
        const std::string& name = m.meshNames[i];
        if (const int level = Model::FarLevel(name)) {
            const std::string where = "/meshes/" + std::to_string(i);
            const std::string nearName = name.substr(0, name.size() - 5);
            if (std::find(m.meshNames.begin(), m.meshNames.end(), nearName) == m.meshNames.end())
                return f.Fail(where + ": '" + name + "' is the far version of a mesh '" + nearName +
                              "' the file lacks");
            m.meshes[i]->detailLevel = level;
        }
    }
    // The second pass starts at each near mesh and links its versions in rising level. A missing
    // level is skipped, so with only _LOD1 and _LOD3 the first links straight to the third.
    for (size_t i = 0; i < m.meshes.size(); ++i) {
        const std::string& name = m.meshNames[i];
        if (Model::FarLevel(name)) continue;
        Mesh* chain = m.meshes[i].get();
        float previous = 0;
        for (int level = 1; level <= static_cast<int>(std::size(Model::kFarFeatures)); ++level) {
            const std::string farName = name + "_LOD" + std::to_string(level);
            const auto far = std::find(m.meshNames.begin(), m.meshNames.end(), farName);
            if (far == m.meshNames.end()) continue;
            const size_t at = static_cast<size_t>(far - m.meshNames.begin());
            const std::string where = "/meshes/" + std::to_string(at);
            Mesh& version = *m.meshes[at];
            // Comparing with the previous link is enough, since equality carries back along the
            // chain to the near mesh.
            if (version.skin.jointNames != chain->skin.jointNames ||
                version.skin.inverseBind != chain->skin.inverseBind)
                return f.Fail(where + ": '" + farName + "' is not bound to the joints of '" + name + "'");
            float feature = Model::kFarFeatures[level - 1];
            const json& extras =
                meshes[at].is_object() ? meshes[at].value("extras", json::object()) : json::object();
            if (extras.is_object() && extras.contains("farFeature")) {
                const json& v = extras["farFeature"];
                if (!v.is_number() || !(v.get<double>() > 0 && v.get<double>() < 1e6))
                    return f.Fail(where + "/extras/farFeature: expected a size above 0");
                feature = v.get<float>();
            }
            // Sizes must rise strictly along the chain. If _LOD1 sets farFeature to 0.05 and _LOD2
            // keeps its default of 0.03, the second is refused.
            if (feature <= previous)
                return f.Fail(where + "/extras/farFeature: " + farName +
                              " must leave out more than the version before it");
            // The size is stored on the nearer mesh, next to the pointer to its replacement, and
            // the replacement then becomes the link to extend. The pointer does not own: the
            // model's mesh list does.
            chain->lowDetail = &version;
            chain->lowDetailFeature = previous = feature;
            chain = &version;
        }
    }
    return true;
}

}  // namespace

// Needs the nodes and materials already in the model. Meshes are appended in file order, so a
// node's glTF mesh number is also its index in m.meshes.
bool ReadMeshes(GltfFile& f, Model& m) {
    const json& meshes = f.doc.value("meshes", json::array());
    for (size_t i = 0; i < meshes.size(); ++i) {
        const std::string where = "/meshes/" + std::to_string(i);
        if (!meshes[i].is_object()) return f.Fail(where + ": expected an object");
        auto mesh = std::make_unique<Mesh>();
        // The first node that places this mesh with a skin decides the skin. It is read before the
        // primitives because they check their joint numbers against it.
        for (const ModelNode& n : m.nodes)
            if (n.mesh == static_cast<int>(i) && n.skin >= 0) {
                if (!ReadSkin(f, m, n.skin, mesh->skin)) return false;
                break;
            }
        const json& prims = meshes[i].value("primitives", json::array());
        if (!prims.is_array() || prims.empty())
            return f.Fail(where + "/primitives: a mesh needs a primitive");
        for (size_t p = 0; p < prims.size(); ++p)
            if (!AppendPrimitive(f, m, prims[p], where + "/primitives/" + std::to_string(p), *mesh))
                return false;
        // A skinned mesh needs one joint entry per vertex. If one primitive of 30 vertices has
        // joints and another of 12 has none, 30 against 42 fails here.
        if (!mesh->skin.jointNames.empty() && mesh->joints.size() != mesh->positions.size())
            return f.Fail(where + ": is skinned but a primitive has no JOINTS_0 and WEIGHTS_0");
        mesh->FinishSmoothNormals();
        m.meshNames.push_back(f.NameOf("meshes", static_cast<int>(i), "mesh"));
        m.meshes.push_back(std::move(mesh));
    }
    // Node references can be checked only now that the number of meshes is known. A negative
    // number means the node has no mesh.
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const int mi = m.nodes[i].mesh;
        if (mi >= 0 && static_cast<size_t>(mi) >= m.meshes.size())
            return f.Fail("/nodes/" + std::to_string(i) + "/mesh: mesh " + std::to_string(mi) +
                          " does not exist");
    }
    // Linking comes last because a far version may stand before or after its near mesh in the
    // file.
    return LinkFarVersions(f, m);
}

}  // namespace engine
