/*
 * Registers what the game adds to the engine: the state behaviour, in every build, and the content
 * checks, outside the web build only.
 */
#include "GameTypes.h"

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/Content.h"
#include "game/ContentRules.h"
#include "weapons/BowContentRules.h"
#include "weapons/PlaySoundScript.h"
#include "weapons/RangeContentRules.h"
#include "weapons/RigContentRules.h"

void RegisterGameTypes() {
    engine::StateBehaviours::Register<PlaySoundScript>("PlaySoundScript");
#ifndef __EMSCRIPTEN__
    // The rules serve --validate only, which the web build leaves out.
    RegisterGameContentRules();
    RegisterRigContentRules();
    RegisterBowContentRules();
    engine::AddBuiltObjectsRule("range surfaces", CheckRangeSurfaces);
#endif
}
