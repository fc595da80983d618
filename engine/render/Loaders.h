#pragma once
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"

namespace engine {

/// Reads [r, g, b], [r, g, b, a] or "#rrggbb[aa]" into c; returns an error text, empty on success.
std::string ReadColor(const json& v, Color& c);
/// Registers the loaders of materials, meshes and sprites (JSON "Material", "Mesh", "Sprite"; ".png").
void RegisterRenderLoaders();

}  // namespace engine
