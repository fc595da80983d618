#pragma once
// Internal to the glTF reader: the opened file and the steps that turn its parts into the
// engine's assets. Each step returns false with the file's error set at the first problem.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"

namespace engine {

class Model;

struct GltfFile {
    std::string rel;  // content path, first word of every error
    json doc;
    std::vector<uint8_t> bin;
    std::string error;

    bool Fail(const std::string& what);
    /// Reads the GLB header and its JSON and binary chunks.
    bool Open(const std::vector<uint8_t>& bytes);
    /// doc[array][index] when it exists and is an object; otherwise fails naming `from`.
    const json* Item(const char* array, int index, const std::string& from);
    /// The bytes of a buffer view inside the binary chunk.
    bool View(int index, const std::string& from, const uint8_t*& data, size_t& length, size_t& stride);
    /// An accessor's elements as floats (normalised integers scaled to [0, 1] or [-1, 1]),
    /// `width` floats per element.
    bool Accessor(int index, const std::string& from, std::vector<float>& out, int& width);
    /// The item's "name", or fallback + index when it has none.
    std::string NameOf(const char* array, int index, const char* fallback) const;
};

/// o[key] as an integer, or `fallback` when o has no such key. A value that is no integer (a float
/// such as 5e26 would not fit any integer type) throws as a value of the wrong type does.
long long GltfInt(const json& o, const char* key, long long fallback);

/// A linear glTF colour in the display values the engine's materials use (alpha unchanged).
vec4 ToDisplay(vec4 linear);

bool ReadNodes(GltfFile& f, Model& m);
bool ReadMaterials(GltfFile& f, Model& m);
bool ReadMeshes(GltfFile& f, Model& m);
bool ReadAnimations(GltfFile& f, Model& m);

}  // namespace engine
