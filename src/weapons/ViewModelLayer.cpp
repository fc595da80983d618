#include "weapons/ViewModelLayer.h"

#include <unordered_set>

#include "engine/core/Object.h"

using namespace engine;

namespace {

void Collect(Transform& t, std::vector<Object*>& out) {
    out.push_back(&t.object());
    for (Transform* c : t.children())
        Collect(*c, out);
}

}  // namespace

void ViewModelLayer::Describe(Fields<ViewModelLayer>& f) {
    f.Field("layer", &ViewModelLayer::layer);
}

void ViewModelLayer::OnCreate() {
    Apply();
}

void ViewModelLayer::OnLateUpdate() {
    Apply();
}

void ViewModelLayer::Apply() {
    std::vector<Object*> now;
    Collect(transform(), now);
    const std::unordered_set<const Object*> inside(now.begin(), now.end());
    std::unordered_set<const Object*> known;
    std::vector<Held> kept;
    kept.reserve(now.size());
    for (Held& h : held_) {
        Object* o = h.object.get();
        if (!o) continue;
        if (!inside.count(o)) {
            o->SetLayer(h.ownLayer);
            continue;
        }
        known.insert(o);
        o->SetLayer(layer);
        kept.push_back(h);
    }
    for (Object* o : now) {
        if (known.count(o)) continue;
        kept.push_back({o, o->layer()});
        o->SetLayer(layer);
    }
    held_ = std::move(kept);
}
