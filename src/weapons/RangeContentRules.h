#pragma once
#include <string>
#include <vector>

namespace engine {
class Object;
}

/// The firing range's content rule: every collider of a range target carries a surface tag
/// ("Wood", "Stone", "Metal" or "Flesh"), itself or through an ancestor within the target, so a
/// hit on any part of it shows that surface's impact and sound. One line per error, naming the
/// object.
void CheckRangeSurfaces(const std::vector<engine::Object*>& built, std::vector<std::string>& errors);

/// The tag that marks a surface kind on this object or its nearest tagged ancestor, or empty.
std::string SurfaceTagOf(const engine::Object& o);
