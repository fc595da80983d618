// Reads glTF 2.0 binaries: the GLB container, typed accessors, and the parts the engine uses.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/content/Assets.h"
#include "engine/core/FileIo.h"
#include "engine/model/GltfParts.h"
#include "engine/model/Model.h"

namespace engine {

namespace {

// Far above any model the game reads (its largest kit has under a million vertices).
constexpr size_t kMaxAccessorElements = size_t(1) << 24;
// The largest shipped model is under a megabyte.
constexpr size_t kMaxFileBytes = size_t(64) << 20;

// The magic is compared as a 32-bit number whose lowest byte is the first character, matching the
// little-endian order of GLB files.
constexpr uint32_t kMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;
constexpr uint32_t kBinChunk = 0x004E4942;

// Copies the bytes instead of casting the pointer, because the offset need not be aligned. There
// is no bounds test: the caller must know that four bytes exist at that position.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

}  // namespace

// Keeps only the first error, so a caller that fails again on the way out does not hide the cause.
// It returns false so that a check can fail and return in one statement.
bool GltfFile::Fail(const std::string& what) {
    if (error.empty()) error = rel + ": " + what;
    return false;
}

bool GltfFile::Open(const std::vector<uint8_t>& bytes) {
    // Twenty bytes are the 12-byte file header plus the 8-byte header of the first chunk, so the
    // fixed header reads below stay in range.
    if (bytes.size() < 20 || U32(bytes, 0) != kMagic)
        return Fail("not a glTF binary (a .glb starts with the magic \"glTF\")");
    if (U32(bytes, 4) != 2)
        return Fail("glTF container version " + std::to_string(U32(bytes, 4)) + ", expected 2");
    // The header's length, not the size of the byte vector, bounds the chunk loop. Bytes after it
    // are ignored, and a length larger than the data is refused.
    const size_t total = U32(bytes, 8);
    if (total > bytes.size())
        return Fail("file is cut short: header says " + std::to_string(total) + " bytes, the file has " +
                    std::to_string(bytes.size()));
    size_t at = 12;
    bool haveJson = false;
    while (at + 8 <= total) {
        const size_t len = U32(bytes, at);
        const uint32_t type = U32(bytes, at + 4);
        if (at + 8 + len > total)
            return Fail("chunk at byte " + std::to_string(at) + " runs past the file's end");
        const uint8_t* p = bytes.data() + at + 8;
        // The first JSON chunk and the first non-empty binary chunk are used. Further ones and
        // unknown types are stepped over.
        if (type == kJsonChunk && !haveJson) {
            if (std::string e = ParseJson(std::string_view(reinterpret_cast<const char*>(p), len), doc);
                !e.empty())
                return Fail("the JSON chunk: " + e);
            if (!doc.is_object()) return Fail("the JSON chunk is not a JSON object");
            haveJson = true;
        } else if (type == kBinChunk && bin.empty()) {
            // The bytes are copied, so pointers handed out by View depend on this object and not
            // on the caller's buffer.
            bin.assign(p, p + len);
        }
        // Chunks start on 4-byte boundaries, so the length is rounded up: a 13-byte chunk advances
        // by 8 + 16 = 24.
        at += 8 + ((len + 3) & ~size_t(3));
    }
    if (!haveJson) return Fail("no JSON chunk");
    const json& asset = doc.value("asset", json::object());
    const std::string version = asset.is_object() ? asset.value("version", "") : "";
    // Only the leading "2." is compared, so any minor version of glTF 2 is accepted.
    if (version.rfind("2.", 0) != 0) return Fail("/asset/version: '" + version + "', expected 2.0");
    return true;
}

// The result points into doc, so it holds only while doc is unchanged. On null the error is
// already set and the caller just returns.
const json* GltfFile::Item(const char* array, int index, const std::string& from) {
    auto it = doc.find(array);
    if (index < 0 || it == doc.end() || !it->is_array() || static_cast<size_t>(index) >= it->size()) {
        Fail(from + ": " + array + " " + std::to_string(index) + " does not exist");
        return nullptr;
    }
    const json& item = (*it)[static_cast<size_t>(index)];
    if (!item.is_object()) {
        Fail(std::string("/") + array + "/" + std::to_string(index) + ": expected an object");
        return nullptr;
    }
    return &item;
}

long long GltfInt(const json& o, const char* key, long long fallback) {
    const auto it = o.find(key);
    if (it == o.end()) return fallback;
    // Values above the signed range are clamped to its maximum, so a huge number cannot turn
    // negative. The JSON library keeps unsigned and signed integers apart, hence the two tests.
    if (it->is_number_unsigned())
        return static_cast<long long>(std::min<uint64_t>(it->get<uint64_t>(), INT64_MAX));
    if (it->is_number_integer()) return it->get<long long>();
    // Thrown as the JSON library's own type error, so Model::Parse catches it together with the
    // wrong types found by value().
    throw json::type_error::create(302, std::string("'") + key + "' must be an integer", &o);
}

// Hands out a pointer into bin without copying, valid while bin is unchanged. A stride of 0 means
// the file gave none, and Accessor then works it out.
bool GltfFile::View(int index, const std::string& from, const uint8_t*& data, size_t& length,
                    size_t& stride) {
    const json* v = Item("bufferViews", index, from);
    if (!v) return false;
    const std::string where = "/bufferViews/" + std::to_string(index);
    const int buffer = GltfInt(*v, "buffer", -1);
    const json* b = Item("buffers", buffer, where);
    if (!b) return false;
    if (b->contains("uri"))
        return Fail("/buffers/" + std::to_string(buffer) +
                    ": external buffer files are not read (export a .glb)");
    // A negative offset or length becomes a huge unsigned number and so fails the range test
    // below.
    const size_t offset = GltfInt(*v, "byteOffset", 0);
    length = GltfInt(*v, "byteLength", 0);
    stride = GltfInt(*v, "byteStride", 0);
    // The offset is tested first so that the subtraction cannot wrap. With 100 bytes in the chunk
    // and an offset of 60, a length of 40 fits and 50 does not.
    if (offset > bin.size() || length > bin.size() - offset)
        return Fail(where + ": bytes " + std::to_string(offset) + ".." + std::to_string(offset + length) +
                    " lie past the binary chunk's " + std::to_string(bin.size()));
    data = bin.data() + offset;
    return true;
}

// Checks the type, component, count and byte range before it converts anything, then writes the
// values tightly packed whatever the stride in the file. On success width is at least 1, so
// callers may divide by it.
bool GltfFile::Accessor(int index, const std::string& from, std::vector<float>& out, int& width) {
    const json* a = Item("accessors", index, from);
    if (!a) return false;
    const std::string where = "/accessors/" + std::to_string(index);
    if (a->contains("sparse")) return Fail(where + ": sparse accessors are not read");
    static const std::pair<const char*, int> kTypes[] = {
        {"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT4", 16}};
    const std::string type = a->value("type", "");
    // Zero doubles as the mark for a type that is not in the table.
    width = 0;
    for (auto& [name, n] : kTypes)
        if (type == name) width = n;
    if (!width) return Fail(where + "/type: '" + type + "' is not one the engine reads");
    const int component = GltfInt(*a, "componentType", 0);
    size_t size = 0;
    // Sets the bytes per component and turns away unknown codes, which is why the default case of
    // the decoding switch further down can only be 5126, plain floats.
    switch (component) {
        case 5120:
        case 5121:
            size = 1;
            break;
        case 5122:
        case 5123:
            size = 2;
            break;
        case 5125:
        case 5126:
            size = 4;
            break;
        default:
            return Fail(where + "/componentType: " + std::to_string(component) +
                        " is not a glTF component type");
    }
    // A negative count turns into a huge unsigned one and is caught by the limit.
    const size_t count = GltfInt(*a, "count", 0);
    // An accessor without data is all zeros of any length it names: bound it before allocating.
    if (count > kMaxAccessorElements)
        return Fail(where + "/count: " + std::to_string(count) + " elements, more than the " +
                    std::to_string(kMaxAccessorElements) + " a model may have");
    const bool normalized = a->value("normalized", false);
    if (!a->contains("bufferView")) {
        out.assign(count * static_cast<size_t>(width), 0.0f);
        return true;  // all zeros, as glTF says
    }
    const uint8_t* data = nullptr;
    size_t length = 0, stride = 0;
    if (!View(GltfInt(*a, "bufferView", -1), where, data, length, stride)) return false;
    const size_t elem = size * static_cast<size_t>(width);
    // No stride means the elements follow each other directly: a VEC3 of floats then steps by 12
    // bytes.
    if (!stride) stride = elem;
    // The last element needs only its own size, not a full stride. With 100 bytes, elements of 12
    // and a stride of 16, (100 - 12) / 16 = 5, so six elements fit and a seventh fails. A count of
    // 0 skips the test and gives an empty result.
    const size_t offset = GltfInt(*a, "byteOffset", 0);
    // Compared by division, so no offset or stride from the file can overflow the sum.
    if (count &&
        (offset > length || elem > length - offset || (count - 1) > (length - offset - elem) / stride))
        return Fail(where + ": " + std::to_string(count) + " elements do not fit in buffer view " +
                    std::to_string(GltfInt(*a, "bufferView", -1)));
    out.assign(count * static_cast<size_t>(width), 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + offset + i * stride;
        for (int c = 0; c < width; ++c) {
            const uint8_t* p = e + static_cast<size_t>(c) * size;
            float v = 0;
            switch (component) {
                case 5120: {
                    int8_t x;
                    std::memcpy(&x, p, 1);
                    // Signed bytes reach -128, and -128 / 127 falls just below -1, so the result
                    // is clamped. The 16-bit case does the same for -32768.
                    v = normalized ? std::max(x / 127.0f, -1.0f) : x;
                    break;
                }
                case 5121:
                    v = normalized ? *p / 255.0f : *p;
                    break;
                case 5122: {
                    int16_t x;
                    std::memcpy(&x, p, 2);
                    v = normalized ? std::max(x / 32767.0f, -1.0f) : x;
                    break;
                }
                case 5123: {
                    uint16_t x;
                    std::memcpy(&x, p, 2);
                    v = normalized ? x / 65535.0f : x;
                    break;
                }
                case 5125: {
                    uint32_t x;
                    std::memcpy(&x, p, 4);
                    // A float is exact for whole numbers only up to 2^24, so larger values are
                    // rounded. The normalized flag has no effect on this type.
                    v = static_cast<float>(x);
                    break;
                }
                default:
                    std::memcpy(&v, p, 4);
            }
            out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] = v;
        }
    }
    return true;
}

// The array must exist and the index be in range, as neither is tested here. An unnamed third mesh
// with the fallback "mesh" is called "mesh2".
std::string GltfFile::NameOf(const char* array, int index, const char* fallback) const {
    const json& arr = doc[array];
    std::string n = arr[static_cast<size_t>(index)].value("name", "");
    return n.empty() ? fallback + std::to_string(index) : n;
}

std::unique_ptr<Model> Model::Parse(const std::string& rel, const std::vector<uint8_t>& bytes,
                                    std::string& error) {
    GltfFile f;
    f.rel = rel;
    auto model = std::make_unique<Model>();
    bool ok = false;
    try {
        // The order matters: meshes look up nodes for their skins and materials for their colours.
        // The chain stops at the first step that fails.
        ok = f.Open(bytes) && ReadNodes(f, *model) && ReadMaterials(f, *model) && ReadMeshes(f, *model) &&
             ReadAnimations(f, *model);
    } catch (const json::exception& e) {
        // The readers ask for each value with its expected type; one of another type lands here.
        f.error = rel + ": a value of the wrong type (" + e.what() + ")";
    }
    // The half-filled model is destroyed on return, so callers get either a complete model or null
    // with the error set.
    if (!ok) {
        error = f.error;
        return nullptr;
    }
    return model;
}

std::unique_ptr<Model> Model::Read(const std::string& rel, const std::string& fullPath, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!FileIo::Read(fullPath, bytes, &why, kMaxFileBytes)) {
        // If the reason starts with the full path, that part is cut off and the content path takes
        // its place, so messages name files the same way as parse errors do.
        error = rel + why.substr(why.rfind(fullPath, 0) == 0 ? fullPath.size() : 0);
        return nullptr;
    }
    return Parse(rel, bytes, error);
}

int Model::FindNode(const std::string& name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

void RegisterModelLoaders() {
    Assets::RegisterLoader(
        ".glb",
        [](const std::string& rel, const std::string& full, const json*,
           std::string& error) -> std::unique_ptr<Asset> { return Model::Read(rel, full, error); });
}

}  // namespace engine
