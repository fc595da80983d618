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
    RegisterGameContentRules();
    RegisterRigContentRules();
    RegisterBowContentRules();
    engine::AddBuiltObjectsRule("range surfaces", CheckRangeSurfaces);
}
