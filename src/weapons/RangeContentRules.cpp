/*
 * Finds range-target colliders that have no surface tag. The check walks the built objects,
 * ignores those without a collider or outside a target, and appends one error per untagged
 * collider.
 */
#include "weapons/RangeContentRules.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "weapons/RangeTarget.h"

using namespace engine;

namespace {

constexpr const char* kSurfaces[] = {"Wood", "Stone", "Metal", "Flesh"};

// Builds the path from the root down by putting each parent's name in front, as in
// "Range/Target/Board".
std::string PathOf(const Object& o) {
    std::string p = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        p = t->object().name() + "/" + p;
    return p;
}

}  // namespace

std::string SurfaceTagOf(const Object& o) {
    // Starts at the object itself, so its own tag wins over an ancestor's.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (const char* s : kSurfaces)
            if (t->object().CompareTag(s)) return s;
    return {};
}

void CheckRangeSurfaces(const std::vector<Object*>& built, std::vector<std::string>& errors) {
    for (Object* o : built) {
        if (!o->GetComponent<Collider>()) continue;
        RangeTarget* target = o->GetComponentInParent<RangeTarget>();
        if (!target || !SurfaceTagOf(*o).empty()) continue;
        errors.push_back(
            "range target '" + PathOf(target->object()) + "': its collider '" + PathOf(*o) +
            "' has no surface tag (\"Wood\", \"Stone\", \"Metal\" or \"Flesh\"), on itself or an "
            "ancestor; a hit there would show no surface");
    }
}
