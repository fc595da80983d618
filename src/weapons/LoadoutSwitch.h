#pragma once
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"
#include "engine/render/Camera.h"

/// The weapons a player can take up in the firing range: each slot is a weapon object, the
/// interface panel that shows its labels, and the key that takes it up. Exactly one slot is
/// active; the others' objects and panels are inactive, so only the held weapon reads input.
/// A weapon taken up starts from the rest view of `camera` (the weapon camera the rigs zoom, its
/// field of view as authored): the bow zooms nothing, and a rig left while aiming would otherwise
/// hand its zoom to the next weapon.
class LoadoutSwitch final : public engine::Component {
  public:
    struct Slot {
        engine::Ref<engine::Object> weapon;
        engine::Ref<engine::Object> panel;
        engine::Key key = engine::Key::None;
        static void Describe(engine::Fields<Slot>& f);
    };
    std::vector<Slot> slots;
    int current = 0;
    engine::Ref<engine::Camera> camera;

    static void Describe(engine::Fields<LoadoutSwitch>& f);
    void OnCreate() override;
    void OnUpdate() override;
    /// Takes up slot i (out of range or the held one: nothing changes). At creation a `current`
    /// out of range takes up the first slot, so one weapon is held whatever was authored.
    void Select(int i);

  private:
    float restFov_ = 0;
};
