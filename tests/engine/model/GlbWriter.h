#pragma once
// Writes small glTF binaries for the loader's tests: a JSON document built in the test plus one
// binary chunk that accessors append to.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace modeltest {

using json = nlohmann::json;

struct GlbWriter {
    json doc = {{"asset", {{"version", "2.0"}}}};
    std::vector<uint8_t> bin;

    /// Appends floats (or, with componentType 5121/5123, small unsigned integers) as a new buffer
    /// view and accessor; returns the accessor's index.
    int Accessor(const std::vector<float>& values, const char* type, int width, int componentType = 5126) {
        while (bin.size() % 4)
            bin.push_back(0);
        const size_t offset = bin.size();
        for (float v : values) {
            if (componentType == 5126) {
                uint8_t b[4];
                std::memcpy(b, &v, 4);
                bin.insert(bin.end(), b, b + 4);
            } else if (componentType == 5121) {
                bin.push_back(static_cast<uint8_t>(v));
            } else {
                const uint16_t u = static_cast<uint16_t>(v);
                bin.push_back(static_cast<uint8_t>(u & 255));
                bin.push_back(static_cast<uint8_t>(u >> 8));
            }
        }
        doc["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bin.size() - offset}});
        json a = {{"bufferView", doc["bufferViews"].size() - 1},
                  {"componentType", componentType},
                  {"count", values.size() / static_cast<size_t>(width)},
                  {"type", type}};
        doc["accessors"].push_back(a);
        return static_cast<int>(doc["accessors"].size() - 1);
    }

    std::vector<uint8_t> Bytes() const {
        json d = doc;
        std::vector<uint8_t> b = bin;
        while (b.size() % 4)
            b.push_back(0);
        if (!d.contains("buffers")) d["buffers"] = json::array({{{"byteLength", b.size()}}});
        std::string text = d.dump();
        while (text.size() % 4)
            text.push_back(' ');
        std::vector<uint8_t> out;
        auto u32 = [&out](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        u32(0x46546C67);
        u32(2);
        u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + b.size()));
        u32(static_cast<uint32_t>(text.size()));
        u32(0x4E4F534A);
        out.insert(out.end(), text.begin(), text.end());
        u32(static_cast<uint32_t>(b.size()));
        u32(0x004E4942);
        out.insert(out.end(), b.begin(), b.end());
        return out;
    }
};

/// A bar 2 m tall along +Y made of two boxes' worth of quads: the lower half follows joint 0
/// ("Root", at the origin), the upper half joint 1 ("Tip", 1 m up), red vertex colours tinted by
/// a half-green material, and a clip "Bend" that turns Tip 90 degrees about Z in one second.
/// Node order: Armature(0) with children Root(1) and Bar(3); Root's child is Tip(2); plus two
/// extra children of Armature listed out of index order to show the file's order is kept.
inline GlbWriter SkinnedBar() {
    GlbWriter w;
    std::vector<float> pos, col, joints, weights;
    std::vector<float> idx;
    // a thin quad strip in the XY plane, 0.2 m wide, rows at y = 0, 1, 2
    for (int row = 0; row < 3; ++row)
        for (int side = 0; side < 2; ++side) {
            pos.insert(pos.end(), {side ? 0.1f : -0.1f, static_cast<float>(row), 0});
            col.insert(col.end(), {1, 0, 0, 1});
            joints.insert(joints.end(), {row == 2 ? 1.0f : 0.0f, 0, 0, 0});
            weights.insert(weights.end(), {1, 0, 0, 0});
        }
    for (int row = 0; row < 2; ++row) {
        float a = static_cast<float>(row * 2);
        idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    const int p = w.Accessor(pos, "VEC3", 3), c = w.Accessor(col, "VEC4", 4),
              j = w.Accessor(joints, "VEC4", 4, 5121), wt = w.Accessor(weights, "VEC4", 4),
              ix = w.Accessor(idx, "SCALAR", 1, 5123);
    // inverse bind: Root at the origin, Tip at y = 1
    std::vector<float> ibm = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
    const int ib = w.Accessor(ibm, "MAT4", 16);
    const float s = 0.70710678f;
    const int times = w.Accessor({0, 1}, "SCALAR", 1), rots = w.Accessor({0, 0, 0, 1, 0, 0, s, s}, "VEC4", 4);
    w.doc["materials"] =
        json::array({{{"name", "Paint"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0.5, 1, 1}}}}}});
    w.doc["meshes"] = json::array(
        {{{"name", "Bar"},
          {"primitives",
           json::array(
               {{{"attributes", {{"POSITION", p}, {"COLOR_0", c}, {"JOINTS_0", j}, {"WEIGHTS_0", wt}}},
                 {"indices", ix},
                 {"material", 0}}})}}});
    w.doc["skins"] = json::array({{{"joints", {1, 2}}, {"inverseBindMatrices", ib}}});
    w.doc["nodes"] = json::array({
        {{"name", "Armature"}, {"children", {5, 1, 3, 4}}},
        {{"name", "Root"}, {"children", {2}}},
        {{"name", "Tip"}, {"translation", {0, 1, 0}}},
        {{"name", "Bar"}, {"mesh", 0}, {"skin", 0}},
        {{"name", "Second"}},
        {{"name", "First"}},
    });
    w.doc["scenes"] = json::array({{{"nodes", {0}}}});
    w.doc["animations"] = json::array(
        {{{"name", "Bend"},
          {"samplers", json::array({{{"input", times}, {"output", rots}}})},
          {"channels", json::array({{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}}})}}});
    return w;
}

}  // namespace modeltest
