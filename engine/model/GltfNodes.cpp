// Nodes and materials of a glTF file.
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/model/GltfParts.h"
#include "engine/model/Model.h"

namespace engine {

namespace {

// Fills the model's node tree, textures and materials from the JSON of an opened glTF file.
// ReadNodes works in passes: it reads each node's own data, links children to parents, picks the
// roots and lets SetPaths build the names' paths, each pass relying on the one before.
// ReadMaterials loads the images first so that materials can point at the finished textures. Both
// read fixed-size number arrays through Floats, which leaves the caller's defaults in place when a
// key is absent and fails on a wrong length or a non-number.
bool Floats(GltfFile& f, const json& node, const char* key, size_t n, float* out, const std::string& where) {
    auto it = node.find(key);
    if (it == node.end()) return true;
    if (!it->is_array() || it->size() != n)
        return f.Fail(where + "/" + key + ": expected " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
        if (!(*it)[i].is_number())
            return f.Fail(where + "/" + key + ": expected " + std::to_string(n) + " numbers");
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

// Names the node by its ancestors, so "spine" under the root "hips" becomes "hips/spine", then
// descends with that path. It ends because ReadNodes has already refused nodes with two parents:
// what hangs below a parentless node is a tree.
void SetPaths(Model& m, int node, const std::string& parentPath) {
    ModelNode& n = m.nodes[static_cast<size_t>(node)];
    n.path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
    for (int c : n.children)
        SetPaths(m, c, n.path);
}

}  // namespace

bool ReadNodes(GltfFile& f, Model& m) {
    const json& nodes = f.doc.value("nodes", json::array());
    if (!nodes.is_array()) return f.Fail("/nodes: expected an array");
    // Sized once up front, so the reference n taken in the loop stays valid.
    m.nodes.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::string where = "/nodes/" + std::to_string(i);
        const json& j = nodes[i];
        if (!j.is_object()) return f.Fail(where + ": expected an object");
        ModelNode& n = m.nodes[i];
        n.name = f.NameOf("nodes", static_cast<int>(i), "node");
        n.mesh = GltfInt(j, "mesh", -1);
        n.skin = GltfInt(j, "skin", -1);
        // The defaults are the identity transform; r is in glTF's x, y, z, w order.
        float t[3] = {0, 0, 0}, r[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1}, mat[16];
        if (!Floats(f, j, "translation", 3, t, where) || !Floats(f, j, "rotation", 4, r, where) ||
            !Floats(f, j, "scale", 3, s, where))
            return false;
        n.translation = {t[0], t[1], t[2]};
        // glm's constructor takes w first. A quarter turn about Y, stored as 0, 0.7071, 0, 0.7071,
        // is passed as 0.7071, 0, 0.7071, 0.
        n.rotation = glm::normalize(quat(r[3], r[0], r[1], r[2]));
        n.scale = {s[0], s[1], s[2]};
        if (j.contains("matrix")) {
            if (!Floats(f, j, "matrix", 16, mat, where)) return false;
            mat4 M;
            std::memcpy(&M[0][0], mat, sizeof mat);  // both column-major
            vec3 skew;
            vec4 persp;
            // A matrix replaces the translation, rotation and scale read above. Skew and
            // perspective are dropped, as ModelNode is given only those three.
            glm::decompose(M, n.scale, n.rotation, n.translation, skew, persp);
        }
        for (const json& c : j.value("children", json::array())) {
            const int ci = c.is_number_integer() ? c.get<int>() : -1;
            if (ci < 0 || static_cast<size_t>(ci) >= nodes.size() || static_cast<size_t>(ci) == i)
                return f.Fail(where + "/children: node " + c.dump() + " does not exist");
            n.children.push_back(ci);
        }
    }
    // Needs every child list complete. A parent already set means the node was claimed before, and
    // a child listed twice by the same node fails too.
    for (size_t i = 0; i < m.nodes.size(); ++i)
        for (int c : m.nodes[i].children) {
            ModelNode& child = m.nodes[static_cast<size_t>(c)];
            if (child.parent >= 0)
                return f.Fail("/nodes/" + std::to_string(c) + ": is a child of two nodes (" +
                              std::to_string(child.parent) + " and " + std::to_string(i) + ")");
            child.parent = static_cast<int>(i);
        }
    const json& scenes = f.doc.value("scenes", json::array());
    const int scene = GltfInt(f.doc, "scene", 0);
    // A negative scene number turns into a huge size_t, so it takes the fallback below like one
    // past the end: every parentless node becomes a root.
    if (scenes.is_array() && static_cast<size_t>(scene) < scenes.size()) {
        for (const json& r : scenes[static_cast<size_t>(scene)].value("nodes", json::array())) {
            const int ri = r.is_number_integer() ? r.get<int>() : -1;
            if (ri < 0 || static_cast<size_t>(ri) >= m.nodes.size() ||
                m.nodes[static_cast<size_t>(ri)].parent >= 0)
                return f.Fail("/scenes/" + std::to_string(scene) + "/nodes: " + r.dump() +
                              " is not a root node");
            m.roots.push_back(ri);
        }
    } else {
        for (size_t i = 0; i < m.nodes.size(); ++i)
            if (m.nodes[i].parent < 0) m.roots.push_back(static_cast<int>(i));
    }
    // Starts from every parentless node, not just the scene's roots, since an animation may target
    // a node outside the chosen scene and ReadChannel copies its path.
    for (size_t i = 0; i < m.nodes.size(); ++i)
        if (m.nodes[i].parent < 0) SetPaths(m, static_cast<int>(i), "");
    return true;
}

// Makes one Texture per image at the same index, then one Material per entry. A material reaches
// its picture in two steps: its texture index picks an entry of "textures", whose source picks the
// image.
bool ReadMaterials(GltfFile& f, Model& m) {
    const json& images = f.doc.value("images", json::array());
    for (size_t i = 0; i < images.size(); ++i) {
        const std::string where = "/images/" + std::to_string(i);
        if (!images[i].is_object() || !images[i].contains("bufferView"))
            return f.Fail(where + ": an image must sit in a buffer view of the .glb");
        // Points into f.bin without a copy, so it is valid only while f keeps those bytes.
        const uint8_t* data = nullptr;
        size_t length = 0, stride = 0;
        if (!f.View(GltfInt(images[i], "bufferView", -1), where, data, length, stride)) return false;
        auto tex = std::make_unique<Texture>();
        std::string e = tex->LoadMemory(data, length);
        if (!e.empty()) return f.Fail(where + ": " + e);
        m.textures.push_back(std::move(tex));
    }
    const json& materials = f.doc.value("materials", json::array());
    for (size_t i = 0; i < materials.size(); ++i) {
        const std::string where = "/materials/" + std::to_string(i);
        const json& j = materials[i];
        if (!j.is_object()) return f.Fail(where + ": expected an object");
        auto mat = std::make_unique<Material>();
        const json& pbr = j.value("pbrMetallicRoughness", json::object());
        // White base colour and no emission when the factors are absent.
        float c[4] = {1, 1, 1, 1}, e[3] = {0, 0, 0};
        if (!Floats(f, pbr, "baseColorFactor", 4, c, where + "/pbrMetallicRoughness") ||
            !Floats(f, j, "emissiveFactor", 3, e, where))
            return false;
        const vec4 base = ToDisplay({c[0], c[1], c[2], c[3]});
        mat->color = {base.r, base.g, base.b, base.a};
        // The 1 only fills the alpha slot, which vec3 drops again.
        mat->emission = vec3(ToDisplay({e[0], e[1], e[2], 1}));
        // The extension's presence alone turns lighting off; its contents are not looked at.
        mat->lit = !j.value("extensions", json::object()).contains("KHR_materials_unlit");
        if (pbr.contains("baseColorTexture")) {
            const int ti = GltfInt(pbr["baseColorTexture"], "index", -1);
            const json* t = f.Item("textures", ti, where + "/pbrMetallicRoughness/baseColorTexture");
            if (!t) return false;
            const int src = GltfInt(*t, "source", -1);
            if (src < 0 || static_cast<size_t>(src) >= m.textures.size())
                return f.Fail("/textures/" + std::to_string(ti) + "/source: image " + std::to_string(src) +
                              " does not exist");
            // A borrowed pointer: m.textures owns the texture, and several materials may share it.
            // Growth of that vector moves the unique_ptrs, not the textures they hold.
            mat->texture = m.textures[static_cast<size_t>(src)].get();
        }
        m.materialNames.push_back(f.NameOf("materials", static_cast<int>(i), "material"));
        m.materials.push_back(std::move(mat));
    }
    return true;
}

}  // namespace engine
