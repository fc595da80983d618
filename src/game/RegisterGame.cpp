#include "GameTypes.h"

#include "analytics/RegisterAnalytics.h"
#include "enemies/BarrelBlow.h"
#include "enemies/DropOnDeath.h"
#include "enemies/EnemyBasic.h"
#include "enemies/EnemyParts.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/Types.h"
#include "game/ContentRules.h"
#include "game/EnemyIterationCounter.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "game/PlayerData.h"
#include "game/SceneChanger.h"
#include "game/WeaponData.h"
#include "player/AnimatorLogic.h"
#include "player/BulletDistance.h"
#include "player/BulletSpawnPoint.h"
#include "player/PlayerController.h"
#include "player/RunTrackSteps.h"
#include "player/ViewPunch.h"
#include "save/RegisterSave.h"
#include "weapons/AutomaticGunScriptMorv.h"
#include "weapons/BoltActionSniperScriptMorv.h"
#include "weapons/CasingEject.h"
#include "weapons/DecalDrop.h"
#include "weapons/GrenadeLauncherScriptMorv.h"
#include "weapons/HandgunScriptMorv.h"
#include "weapons/ImpactFx.h"
#include "weapons/LookAtCamera.h"
#include "weapons/MoveAndShoot.h"
#include "weapons/MuzzleLight.h"
#include "weapons/PlaySoundScript.h"
#include "weapons/PumpShotgunScriptMorv.h"
#include "weapons/RegisterBow.h"
#include "weapons/RegisterRange.h"
#include "weapons/RigContentRules.h"
#include "weapons/RocketLauncherScriptMorv.h"
#include "weapons/SimpleRotate.h"
#include "weapons/TracerStreak.h"

using engine::Types;

void RegisterGameTypes() {
    Types::RegisterAsset<PlayerData>("PlayerData");
    Types::RegisterAsset<WeaponData>("WeaponData");
    Types::RegisterComponent<GameCore>("GameCore");
    Types::RegisterComponent<SceneChanger>("SceneChanger");
    Types::RegisterComponent<GameController>("GameController");
    Types::RegisterComponent<EnemyIterationCounter>("EnemyIterationCounter");
    Types::RegisterComponent<PlayerController>("PlayerController");
    Types::RegisterComponent<AnimatorLogic>("AnimatorLogic");
    Types::RegisterComponent<BulletSpawnPoint>("BulletSpawnPoint");
    Types::RegisterComponent<BulletDistance>("BulletDistance");
    Types::RegisterComponent<EnemyBasic>("EnemyBasic");
    Types::RegisterComponent<RagdollElement>("RagdollElement");
    Types::RegisterComponent<EnemyDeadMat>("EnemyDeadMat");
    Types::RegisterComponent<EnemyIK>("EnemyIK");
    Types::RegisterComponent<GunPos>("GunPos");
    Types::RegisterComponent<EnemyGun>("EnemyGun");
    Types::RegisterComponent<EnemyBulletLogic>("EnemyBulletLogic");
    Types::RegisterComponent<EnemyKiller>("EnemyKiller");
    Types::RegisterComponent<DestroyMe>("DestroyMe");
    Types::RegisterComponent<BarrelBlow>("BarrelBlow");
    Types::RegisterComponent<AutomaticGunScriptMorv>("AutomaticGunScriptMorv");
    Types::RegisterComponent<HandgunScriptMorv>("HandgunScriptMorv");
    Types::RegisterComponent<PumpShotgunScriptMorv>("PumpShotgunScriptMorv");
    Types::RegisterComponent<BoltActionSniperScriptMorv>("BoltActionSniperScriptMorv");
    Types::RegisterComponent<GrenadeLauncherScriptMorv>("GrenadeLauncherScriptMorv");
    Types::RegisterComponent<RocketLauncherScriptMorv>("RocketLauncherScriptMorv");
    Types::RegisterComponent<LookAtCamera>("LookAtCamera");
    Types::RegisterComponent<CasingEject>("CasingEject");
    Types::RegisterComponent<TracerStreak>("TracerStreak");
    Types::RegisterComponent<ImpactFx>("ImpactFx");
    Types::RegisterComponent<DecalDrop>("DecalDrop");
    Types::RegisterComponent<MuzzleLight>("MuzzleLight");
    Types::RegisterComponent<DropOnDeath>("DropOnDeath");
    Types::RegisterComponent<RunTrackSteps>("RunTrackSteps");
    Types::RegisterComponent<ViewPunch>("ViewPunch");
    Types::RegisterComponent<MoveAndShoot>("MoveAndShoot");
    Types::RegisterComponent<SimpleRotate>("SimpleRotate");
    engine::StateBehaviours::Register<PlaySoundScript>("PlaySoundScript");
    RegisterBowTypes();
    RegisterSaveTypes();
    RegisterRangeTypes();
    RegisterAnalyticsTypes();
#ifndef __EMSCRIPTEN__
    // The rules serve --validate only, which the web build leaves out.
    RegisterGameContentRules();
    RegisterRigContentRules();
#endif
}
