// The glTF reader on any bytes as a .glb file: no crash, no hang; a refusal is one error line that
// names the file; a model it accepts holds together (indices in range, per-vertex arrays as long
// as the positions, skins within the GPU's joint budget, every named part reachable), so nothing
// that draws or animates it reads past an array.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/model/Model.h"

using namespace engine;

namespace {

// Passed to the parser as the model's name; refusals are expected to start with it.
const std::string kFile = "fuzz.glb";

// An empty array means that the mesh lacks the attribute, which is allowed; a partly filled one is
// not, as it would be read past its end.
template <class T>
bool EmptyOrAll(const std::vector<T>& v, size_t n) {
    return v.empty() || v.size() == n;
}

// Checks that the node links can be used as indices. A parent or mesh of -1 means none.
void CheckNodes(const Model& m) {
    const int n = static_cast<int>(m.nodes.size());
    for (int r : m.roots)
        fuzz::Check(r >= 0 && r < n, "a root is not a node");
    for (int i = 0; i < n; ++i) {
        const ModelNode& node = m.nodes[static_cast<size_t>(i)];
        fuzz::Check(node.parent >= -1 && node.parent < n && node.parent != i,
                    "a node's parent is out of range");
        for (int c : node.children) {
            fuzz::Check(c >= 0 && c < n, "a node's child is out of range");
            // The two directions must agree: if node 2 lists 5 as a child, node 5's parent must be
            // 2. So no node can be a child of two others.
            fuzz::Check(m.nodes[static_cast<size_t>(c)].parent == i, "a child does not name its parent");
        }
        fuzz::Check(node.mesh >= -1 && node.mesh < static_cast<int>(m.meshes.size()),
                    "a node's mesh is out of range");
    }
}

void CheckMesh(const Mesh& mesh) {
    const size_t n = mesh.positions.size();
    // Vertices are stored three to a triangle, so a count of 7 would leave one over. Zero passes,
    // so an empty mesh is accepted.
    fuzz::Check(n % 3 == 0, "a mesh is not whole triangles");
    fuzz::Check(EmptyOrAll(mesh.normals, n) && EmptyOrAll(mesh.colors, n) && EmptyOrAll(mesh.uvs, n) &&
                    EmptyOrAll(mesh.joints, n) && EmptyOrAll(mesh.weights, n) &&
                    EmptyOrAll(mesh.smoothNormals, n),
                "a mesh's per-vertex arrays differ in length");
    fuzz::Check(mesh.skin.jointNames.size() <= kMaxSkinJoints,
                "a skin has more joints than the shader holds");
    // The matrices may be absent, but if there are any, there is one for each joint.
    fuzz::Check(mesh.skin.inverseBind.empty() || mesh.skin.inverseBind.size() == mesh.skin.jointNames.size(),
                "a skin's inverse bind matrices do not match its joints");
    // All four slots are checked whatever their weights, so a slot that carries no weight must
    // still hold a valid index.
    if (mesh.skinned())
        for (const auto& j : mesh.joints)
            for (int k = 0; k < 4; ++k)
                fuzz::Check(j[k] < mesh.skin.jointNames.size(), "a vertex names a joint the skin lacks");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

// Each input ends in one of two ways: refused, with a null model and an error, or accepted, with
// no error and a model that passes the checks below.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    std::unique_ptr<Model> m = Model::Parse(kFile, bytes, error);
    if (!m) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test for "fuzz.glb: ".
        fuzz::Check(error.rfind(kFile + ": ", 0) == 0, "a refusal does not name the file: " + error);
        fuzz::Check(error.find('\n') == std::string::npos, "a refusal is more than one line");
        return 0;
    }
    fuzz::Check(error.empty(), "an accepted model came with an error");
    CheckNodes(*m);
    fuzz::Check(m->meshNames.size() == m->meshes.size() && m->materialNames.size() == m->materials.size() &&
                    m->animationNames.size() == m->animations.size(),
                "parts and their names differ in number");
    for (const auto& mesh : m->meshes)
        CheckMesh(*mesh);
    // An infinite length would pass the comparison with zero, so finiteness is checked separately.
    for (const auto& clip : m->animations)
        fuzz::Check(std::isfinite(clip->length) && clip->length >= 0, "a clip has no real length");
    // Uses the same kind of path by which a part is asked for, so a name that is listed but cannot
    // be looked up fails here.
    for (const std::string& name : m->meshNames)
        fuzz::Check(m->Part("meshes/" + name) != nullptr, "a named mesh is not reachable");
    for (const std::string& name : m->animationNames)
        fuzz::Check(m->Part("animations/" + name) != nullptr, "a named clip is not reachable");
    return 0;
}
