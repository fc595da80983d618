/*
 * Registers the range's component types by name and, outside web builds, hooks its surface check
 * into content validation. Some of these types, such as MatchZoom and RangeTarget, also carry
 * ENGINE_REGISTER_COMPONENT in their own sources.
 */
#include "weapons/RegisterRange.h"

#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "ui/SceneSwitch.h"
#include "weapons/AimCrosshair.h"
#include "weapons/Explosive.h"
#include "weapons/KeepInArea.h"
#include "weapons/LoadoutSwitch.h"
#include "weapons/MatchZoom.h"
#include "weapons/MovingTarget.h"
#include "weapons/RangeContentRules.h"
#include "weapons/RangeTarget.h"
#include "weapons/ViewModelLayer.h"

void RegisterRangeTypes() {
    using engine::Types;
    Types::RegisterComponent<AimCrosshair>("AimCrosshair");
    Types::RegisterComponent<Explosive>("Explosive");
    Types::RegisterComponent<KeepInArea>("KeepInArea");
    Types::RegisterComponent<LoadoutSwitch>("LoadoutSwitch");
    Types::RegisterComponent<MatchZoom>("MatchZoom");
    Types::RegisterComponent<MovingTarget>("MovingTarget");
    Types::RegisterComponent<RangeTarget>("RangeTarget");
    Types::RegisterComponent<SceneSwitch>("SceneSwitch");
    Types::RegisterComponent<ViewModelLayer>("ViewModelLayer");
#ifndef __EMSCRIPTEN__
    // The function is handed over here, not run; it takes the built objects and appends its errors
    // to a list.
    engine::AddBuiltObjectsRule("range surfaces", CheckRangeSurfaces);  // for --validate, not on the web
#endif
}
