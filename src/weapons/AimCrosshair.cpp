/*
 * Looks through the rigs under weapons late in each frame and shows the mark only if none is
 * aiming; with weapons unset nothing counts as aiming, so it shows.
 */
#include "weapons/AimCrosshair.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "weapons/KeyboardRig.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(AimCrosshair);

void AimCrosshair::Describe(Fields<AimCrosshair>& f) {
    f.Field("weapons", &AimCrosshair::weapons);
    f.Field("mark", &AimCrosshair::mark);
}

void AimCrosshair::OnLateUpdate() {
    if (!mark) return;
    bool aiming = false;
    if (weapons)
        for (KeyboardRig* rig : weapons->object().GetComponentsInChildren<KeyboardRig>())
            aiming = aiming || rig->isAiming;
    mark->SetEnabled(!aiming);
}
