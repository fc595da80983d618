// glTF animations as the engine's clips: one curve per channel of each animated property.
#include "engine/model/GltfParts.h"
#include "engine/model/Model.h"

namespace engine {

namespace {

// Turns each entry of the glTF "animations" array into an AnimationClip owned by the model.
// ReadAnimations makes a clip per entry and hands its channels one by one to ReadChannel, which
// resolves the target node and sampler, loads key times and values through GltfFile::Accessor and
// appends one ClipCurve per component, so a rotation yields four. Curves name their node by path,
// so ReadNodes must have filled m.nodes first. The first bad channel fails the whole read, with
// the message kept in the GltfFile.
bool ReadChannel(GltfFile& f, const Model& m, const json& anim, const json& ch, const std::string& where,
                 AnimationClip& clip) {
    const json& target = ch.value("target", json::object());
    const std::string prop = target.value("path", "");
    ClipTarget kind;
    int width = 0;
    if (prop == "translation") {
        kind = ClipTarget::LocalPosition;
        width = 3;
    } else if (prop == "rotation") {
        kind = ClipTarget::LocalQuaternion;
        width = 4;
    } else if (prop == "scale") {
        kind = ClipTarget::LocalScale;
        width = 3;
    } else if (prop == "weights") {
        return f.Fail(where + "/target/path: morph-target weights are not animated by the engine");
    } else {
        return f.Fail(where + "/target/path: '" + prop + "' is not translation, rotation or scale");
    }
    // A channel without a node gets -1 and fails the same range test as a number past the end.
    const int node = GltfInt(target, "node", -1);
    if (node < 0 || static_cast<size_t>(node) >= m.nodes.size())
        return f.Fail(where + "/target/node: node " + std::to_string(node) + " does not exist");
    const int si = GltfInt(ch, "sampler", -1);
    const json& samplers = anim.value("samplers", json::array());
    if (si < 0 || static_cast<size_t>(si) >= samplers.size())
        return f.Fail(where + "/sampler: sampler " + std::to_string(si) + " does not exist");
    const json& s = samplers[static_cast<size_t>(si)];
    const std::string interp = s.value("interpolation", "LINEAR");
    if (interp != "LINEAR" && interp != "STEP" && interp != "CUBICSPLINE")
        return f.Fail(where + ": sampler interpolation '" + interp + "' is not LINEAR, STEP or CUBICSPLINE");
    std::vector<float> in, out;
    int wi = 0, wo = 0;
    const std::string sw = where + " (sampler " + std::to_string(si) + ")";
    if (!f.Accessor(GltfInt(s, "input", -1), sw + " input", in, wi) ||
        !f.Accessor(GltfInt(s, "output", -1), sw + " output", out, wo))
        return false;
    if (wi != 1) return f.Fail(sw + ": key times must be scalars");
    if (wo != width)
        return f.Fail(sw + ": " + prop + " values need " + std::to_string(width) + " numbers each");
    // Cubic splines store in-tangent, value, out-tangent per key: the values alone make a
    // linear curve through the same poses.
    const size_t stride = interp == "CUBICSPLINE" ? 3 : 1;
    // Must hold exactly, because the loop below indexes out without further checks. Three
    // CUBICSPLINE rotation keys need 3 * 4 * 3 = 36 floats, three LINEAR ones 12.
    if (out.size() != in.size() * static_cast<size_t>(width) * stride)
        return f.Fail(sw + ": " + std::to_string(in.size()) + " key times but " +
                      std::to_string(out.size() / static_cast<size_t>(width)) + " values");
    // Equal neighbouring times pass; only a step backwards is refused.
    for (size_t k = 1; k < in.size(); ++k)
        if (in[k] < in[k - 1]) return f.Fail(sw + ": key times go backwards at key " + std::to_string(k));
    std::vector<ClipCurve> curves(static_cast<size_t>(width));
    vec4 prev(0);
    for (size_t k = 0; k < in.size(); ++k) {
        vec4 v(0);
        // For splines the 1 skips the in-tangent. Key 2 of a CUBICSPLINE rotation starts at (2 * 3
        // + 1) * 4 = 28, and its four values are floats 28 to 31.
        const size_t base = (k * stride + (stride == 3 ? 1 : 0)) * static_cast<size_t>(width);
        for (int c = 0; c < width; ++c)
            v[c] = out[base + static_cast<size_t>(c)];
        // q and -q are the same turn; keep neighbours on one side so per-channel lerp stays short.
        if (kind == ClipTarget::LocalQuaternion && k > 0 && glm::dot(v, prev) < 0) v = -v;
        // Keeps the value after any flip, so the sign carries along the track: q, -q, -q becomes
        // q, q, q.
        prev = v;
        for (int c = 0; c < width; ++c)
            curves[static_cast<size_t>(c)].keys.push_back({in[k], v[c]});
    }
    for (int c = 0; c < width; ++c) {
        ClipCurve& curve = curves[static_cast<size_t>(c)];
        curve.path = m.nodes[static_cast<size_t>(node)].path;
        curve.target = kind;
        curve.channel = c;
        // Only STEP holds a value until the next key; CUBICSPLINE ends up linear here.
        curve.constant = interp == "STEP";
        clip.curves.push_back(std::move(curve));
    }
    // The clip lasts as long as its latest key in any channel. A sampler with no keys passes the
    // checks above, and back() on an empty vector would be undefined.
    if (!in.empty()) clip.length = std::max(clip.length, in.back());
    return true;
}

}  // namespace

bool ReadAnimations(GltfFile& f, Model& m) {
    const json& anims = f.doc.value("animations", json::array());
    for (size_t i = 0; i < anims.size(); ++i) {
        const std::string where = "/animations/" + std::to_string(i);
        if (!anims[i].is_object()) return f.Fail(where + ": expected an object");
        auto clip = std::make_unique<AnimationClip>();
        clip->length = 0;
        const json& channels = anims[i].value("channels", json::array());
        for (size_t c = 0; c < channels.size(); ++c)
            if (!ReadChannel(f, m, anims[i], channels[c], where + "/channels/" + std::to_string(c), *clip))
                return false;
        if (clip->length <= 0) clip->length = 1.0f / 30;  // a single pose still plays as a clip
        // Pushed together with the clip, so a name and its clip share one index.
        m.animationNames.push_back(f.NameOf("animations", static_cast<int>(i), "animation"));
        m.animations.push_back(std::move(clip));
    }
    return true;
}

}  // namespace engine
