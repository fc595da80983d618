/*
 * Turns names into a model's parts: a path such as "meshes/Body" is split at its first slash to
 * choose a list, which is then searched for the first equal name, and a mesh name's ending gives
 * its far level.
 */
#include "engine/model/Model.h"

#include <iterator>

namespace engine {

namespace {

template <class T>
Asset* Named(const std::vector<std::unique_ptr<T>>& items, const std::vector<std::string>& names,
             const std::string& name) {
    for (size_t i = 0; i < names.size() && i < items.size(); ++i)
        if (names[i] == name) return items[i].get();
    return nullptr;
}

}  // namespace

int Model::FarLevel(std::string_view meshName) {
    constexpr std::string_view suffix = "_LOD";
    const size_t n = meshName.size();
    // The length test comes first so that the subtraction cannot wrap, and it requires a character
    // before the suffix: "A_LOD1" gives 1, but a bare "_LOD1" gives 0.
    if (n <= suffix.size() + 1 || meshName.substr(n - suffix.size() - 1, suffix.size()) != suffix) return 0;
    const int level = meshName[n - 1] - '0';
    return level >= 1 && level <= static_cast<int>(std::size(kFarFeatures)) ? level : 0;
}

Asset* Model::Part(const std::string& name) {
    const size_t slash = name.find('/');
    if (slash == std::string::npos) return nullptr;
    const std::string kind = name.substr(0, slash), item = name.substr(slash + 1);
    if (kind == "meshes") return Named(meshes, meshNames, item);
    if (kind == "materials") return Named(materials, materialNames, item);
    if (kind == "animations") return Named(animations, animationNames, item);
    return nullptr;
}

}  // namespace engine
