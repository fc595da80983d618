#pragma once
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

/// One on/off switch of the settings menu with the pictures of each value.
struct PreferenceElement {
    std::vector<engine::Ref<engine::Image>> on;
    std::vector<engine::Ref<engine::Image>> off;
    bool current = true;

    static void Describe(engine::Fields<PreferenceElement>& f);

    /// Toggles when swth, shows the value's pictures, saves; returns the value.
    bool SwitchElement(bool swth);
};
