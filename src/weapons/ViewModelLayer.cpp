#include "weapons/ViewModelLayer.h"

#include <algorithm>

#include "engine/content/Types.h"
#include "engine/core/Object.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ViewModelLayer);

void ViewModelLayer::Describe(Fields<ViewModelLayer>& f) {
    f.Field("layer", &ViewModelLayer::layer);
}

void ViewModelLayer::OnCreate() {
    Apply();
}

void ViewModelLayer::OnLateUpdate() {
    Apply();
}

bool ViewModelLayer::Holds(const Transform& t) const {
    for (const Transform* p = &t; p; p = p->parent())
        if (p == &transform()) return true;
    return false;
}

void ViewModelLayer::Take(Transform& t) {
    Object& o = t.object();
    // An object already on the layer was either taken before or authored there: nothing to keep.
    if (o.layer() != layer) {
        held_.push_back({&o, o.layer()});
        o.SetLayer(layer);
    }
    for (Transform* c : t.children())
        Take(*c);
}

void ViewModelLayer::Apply() {
    // Runs every frame over a few hundred objects: no allocation once the list has its size.
    std::erase_if(held_, [&](const Held& h) {
        Object* o = h.object.get();
        if (!o) return true;
        if (Holds(o->transform())) return false;
        o->SetLayer(h.ownLayer);
        return true;
    });
    Take(transform());
}
