#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/content/Fields.h"

namespace engine {

/// Bounds every content file meets, so no reader recurses, allocates or loops without end on a
/// hostile or broken file.
struct JsonLimits {
    static constexpr size_t kMaxFileBytes = size_t(16) << 20;
    /// Arrays and objects inside one another (a scene's object tree uses two per level): the bound
    /// ParseJson applies while it reads, so no deeper document is ever built.
    static constexpr int kMaxDepth = JsonReadOptions{}.maxDepth;
};

/// Checks a parsed document's numbers: each within the range of a float (content numbers become
/// floats or ints). Returns "" or "<JSON path>: what is wrong".
std::string CheckJsonLimits(const json& doc);

/// Checks that obj has no key outside allowed: a misspelt key would otherwise leave a value at
/// its default without a word. Returns "" or "<path>/<key>: unknown key '<key>' of <what> (a, b)".
std::string CheckKeys(const json& obj, std::initializer_list<std::string_view> allowed,
                      const std::string& path, std::string_view what);

}  // namespace engine
