#pragma once
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

/// Puts its object and everything under it on one render layer, so that a weapon camera draws
/// the held weapons and the world camera leaves them out. What comes under it later (an arrow
/// nocked on the string, a rig's child made at run time) joins the layer at the next late update;
/// what leaves (an arrow loosed from the string) gets its own layer back, so the world camera
/// draws it in flight and walls hide it.
class ViewModelLayer final : public engine::Component {
  public:
    int layer = 8;

    static void Describe(engine::Fields<ViewModelLayer>& f);
    void OnCreate() override;
    void OnLateUpdate() override;
    /// Brings the subtree onto the layer now (each late update does it too).
    void Apply();

  private:
    bool Holds(const engine::Transform& t) const;
    void Take(engine::Transform& t);

    struct Held {
        engine::Ref<engine::Object> object;
        int ownLayer = 0;
    };
    std::vector<Held> held_;
};
