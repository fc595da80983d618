/*
 * Turns asset files into engine objects: JSON documents become a Material, Mesh or Sprite, and a
 * .png becomes a Sprite around its texture. RegisterRenderLoaders hands the loaders to Assets, so
 * it has to run before assets of these kinds can load through them. The JSON loaders first pass
 * the document through CheckKeys with the keys they know, then read optional keys through Opt and
 * OptColor into variables that already hold the defaults, and check ranges after that. A failed
 * load returns null with the reason in error.
 */
#include "engine/render/Loaders.h"

#include <cstdlib>

#include "engine/content/Assets.h"
#include "engine/content/JsonLimits.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace engine {

// c is written only after the whole value has been read, so on an error the caller's default stays
// as it was.
std::string ReadColor(const json& v, Color& c) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // The fourth component starts at 1, so [r, g, b] comes out opaque. Array numbers are taken
        // as they are, without clamping to 0..1.
        float f[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return "colour components must be numbers";
            f[i] = v[i].get<float>();
        }
        c = {f[0], f[1], f[2], f[3]};
        return {};
    }
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] != '#') return "a colour text starts with #";
            char* end = nullptr;
            unsigned long n = std::strtoul(s.c_str() + 1, &end, 16);
            // strtoul stops at the first character that is not a hex digit, so only a fully read
            // text ends at the terminator. "#12345g" stops at the g and falls through to the
            // general error below.
            if (*end == 0) {
                // Six digits are moved up to make room for a full alpha, so both lengths unpack
                // the same way: "#ff8000" becomes 0xff8000ff, which gives 1, 128/255, 0 and alpha
                // 1.
                if (s.size() == 7) n = (n << 8) | 0xff;
                c = {static_cast<float>((n >> 24) & 255) / 255.0f,
                     static_cast<float>((n >> 16) & 255) / 255.0f,
                     static_cast<float>((n >> 8) & 255) / 255.0f, static_cast<float>(n & 255) / 255.0f};
                return {};
            }
        }
    }
    return "expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"";
}

namespace {

// Reads an optional key; false with error set when it is there but wrong.
template <class T>
bool Opt(const json& doc, const char* key, T& out, std::string& error) {
    // A missing key counts as success and leaves out untouched, which is how the defaults survive.
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    // get throws when the JSON value cannot become a T, such as a text for a bool. Catching it
    // here turns that into an error text instead of an exception leaving the loader.
    try {
        out = it->get<T>();
        return true;
    } catch (const json::exception&) {
        error = std::string("/") + key + ": wrong kind of value";
        return false;
    }
}

// Follows the same contract as Opt, but ReadColor reports by text, so its message is only prefixed
// with the key.
bool OptColor(const json& doc, const char* key, Color& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    std::string e = ReadColor(*it, out);
    if (!e.empty()) error = std::string("/") + key + ": " + e;
    return e.empty();
}

// doc is dereferenced without a check, here and in the other two JSON loaders, so it must not be
// null.
std::unique_ptr<Asset> LoadMaterial(const std::string&, const std::string&, const json* doc,
                                    std::string& error) {
    error = CheckKeys(*doc,
                      {"type", "color", "lit", "fog", "emission", "outline", "outlineColor", "outlineWidth",
                       "tintsAuthored", "rim", "rimPower"},
                      "", "a material");
    if (!error.empty()) return nullptr;
    auto m = std::make_unique<Material>();
    // Material stores these two as vec3. Reading them as Color lets them share the colour formats;
    // an alpha given for them is accepted and dropped.
    Color emission{0, 0, 0, 1}, rim{0, 0, 0, 1};
    // The chain stops at the first key that fails, so error describes that one and is not
    // overwritten by a later key.
    if (!OptColor(*doc, "color", m->color, error) || !Opt(*doc, "lit", m->lit, error) ||
        !Opt(*doc, "fog", m->fog, error) || !OptColor(*doc, "emission", emission, error) ||
        !Opt(*doc, "outline", m->outline, error) || !OptColor(*doc, "outlineColor", m->outlineColor, error) ||
        !Opt(*doc, "outlineWidth", m->outlineWidth, error) ||
        !Opt(*doc, "tintsAuthored", m->tintsAuthored, error) || !OptColor(*doc, "rim", rim, error) ||
        !Opt(*doc, "rimPower", m->rimPower, error))
        return nullptr;
    m->emission = {emission.r, emission.g, emission.b};
    m->rim = {rim.r, rim.g, rim.b};
    // Written as a negated comparison so that NaN would be refused along with zero and negative
    // values.
    if (!(m->rimPower > 0)) {
        error = "/rimPower: must be above 0 (higher keeps the rim thinner)";
        return nullptr;
    }
    return m;
}

// Both lists are flat: 12 numbers in vertices make 4 vertices, and the valid indices are then 0 to
// 3. Leaving both keys out gives an empty mesh, not an error.
std::unique_ptr<Asset> LoadMesh(const std::string&, const std::string&, const json* doc, std::string& error) {
    error = CheckKeys(*doc, {"type", "vertices", "triangles"}, "", "a mesh");
    if (!error.empty()) return nullptr;
    std::vector<float> v;
    std::vector<uint32_t> t;
    if (!Opt(*doc, "vertices", v, error) || !Opt(*doc, "triangles", t, error)) return nullptr;
    if (v.size() % 3 != 0) {
        error = "/vertices: needs x, y, z for each vertex (a multiple of 3 numbers)";
        return nullptr;
    }
    if (t.size() % 3 != 0) {
        error = "/triangles: needs three indices per triangle";
        return nullptr;
    }
    std::vector<vec3> verts;
    for (size_t i = 0; i < v.size(); i += 3)
        verts.push_back({v[i], v[i + 1], v[i + 2]});
    // Mesh::FromIndexed silently skips a triangle with an index out of range, so the check is made
    // here, where the author of the file can be told which entry is wrong.
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] >= verts.size()) {
            error = "/triangles/" + std::to_string(i) + ": index " + std::to_string(t[i]) + " is past the " +
                    std::to_string(verts.size()) + " vertices";
            return nullptr;
        }
    return std::make_unique<Mesh>(Mesh::FromIndexed(verts, t));
}

std::unique_ptr<Asset> LoadSpriteJson(const std::string&, const std::string&, const json* doc,
                                      std::string& error) {
    error =
        CheckKeys(*doc, {"type", "shape", "image", "size", "thickness", "pixelsPerUnit", "pivot", "border"},
                  "", "a sprite");
    if (!error.empty()) return nullptr;
    std::string shape = "Solid", image;
    int size = 64;
    float thickness = 0.15f;
    float ppu = 100;
    std::vector<float> pivot, border;
    if (!Opt(*doc, "shape", shape, error) || !Opt(*doc, "image", image, error) ||
        !Opt(*doc, "size", size, error) || !Opt(*doc, "thickness", thickness, error) ||
        !Opt(*doc, "pixelsPerUnit", ppu, error) || !Opt(*doc, "pivot", pivot, error) ||
        !Opt(*doc, "border", border, error))
        return nullptr;
    // An empty list passes because it also stands for a missing key; the sprite then keeps its own
    // default border.
    if (!border.empty() && border.size() != 4) {
        error = "/border: expected [left, bottom, right, top] in pixels";
        return nullptr;
    }
    std::unique_ptr<Sprite> s;
    // An image takes precedence over a shape: shape, size and thickness are then still read for
    // their kind of value but have no effect.
    if (!image.empty()) {
        auto tex = std::make_unique<Texture>();
        error = tex->LoadFile(Assets::FullPath(image));
        if (!error.empty()) {
            error = "/image: " + error;
            return nullptr;
        }
        s = std::make_unique<Sprite>(std::move(tex));
    } else {
        static const std::vector<std::pair<std::string, Sprite::Shape>> kShapes = {
            {"Solid", Sprite::Shape::Solid},
            {"Circle", Sprite::Shape::Circle},
            {"Ring", Sprite::Shape::Ring},
            {"RoundedRect", Sprite::Shape::RoundedRect}};
        auto it = std::find_if(kShapes.begin(), kShapes.end(), [&](auto& p) { return p.first == shape; });
        if (it == kShapes.end()) {
            error = "/shape: expected Solid, Circle, Ring or RoundedRect";
            return nullptr;
        }
        // Checked before MakeShape gets the size; 2 and 4096 themselves are allowed.
        if (size < 2 || size > 4096) {
            error = "/size: expected 2 to 4096 pixels";
            return nullptr;
        }
        s = Sprite::MakeShape(it->second, size, thickness);
    }
    // From here on both kinds of sprite are treated alike.
    s->pixelsPerUnit = ppu;
    if (pivot.size() == 2) s->pivot = {pivot[0], pivot[1]};
    if (border.size() == 4) s->border = {border[0], border[1], border[2], border[3]};
    return s;
}

// Uses the full path it is given, unlike the image key above, which goes through Assets::FullPath
// first. The sprite keeps its default pivot, border and pixels per unit.
std::unique_ptr<Asset> LoadPng(const std::string&, const std::string& full, const json*, std::string& error) {
    auto tex = std::make_unique<Texture>();
    error = tex->LoadFile(full);
    if (!error.empty()) return nullptr;
    return std::make_unique<Sprite>(std::move(tex));
}

}  // namespace

void RegisterRenderLoaders() {
    Assets::RegisterLoader("Material", LoadMaterial);
    Assets::RegisterLoader("Mesh", LoadMesh);
    Assets::RegisterLoader("Sprite", LoadSpriteJson);
    Assets::RegisterLoader(".png", LoadPng);
}

}  // namespace engine
