/*
 * Registers three component types under their string names; a static flag, set before the first
 * registration, makes each later call return at once.
 */
#include "engine/content/Types.h"
#include "save/Preferences.h"
#include "save/PreferencesManager.h"
#include "save/RegisterSave.h"
#include "save/SaveManager.h"

using engine::Types;

void RegisterSaveTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Types::RegisterComponent<SaveManager>("SaveManager");
    Types::RegisterComponent<PreferencesManager>("PreferencesManager");
    Types::RegisterComponent<Preferences>("Preferences");
}
