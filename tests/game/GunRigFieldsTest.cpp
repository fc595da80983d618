// Content names the gun rigs' authored fields; each rig lists them in its own declared order,
// whatever it shares with the others.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "engine/content/Types.h"
#include "weapons/AutomaticGunScriptMorv.h"
#include "weapons/GrenadeLauncherScriptMorv.h"
#include "weapons/HandgunScriptMorv.h"
#include "weapons/PumpShotgunScriptMorv.h"
#include "weapons/RocketLauncherScriptMorv.h"

namespace {

// A rig holds its own model's groups and no others: a group moved up into a shared base would
// give every rig below it values that nothing of that model sets or reads.
#define HOLDS(Rig, member) \
    [](auto* r) {          \
        return requires {  \
            r->member;     \
        };                 \
    }(static_cast<Rig*>(nullptr))
// Checks the gun rigs' fields at compile time for members a rig must or must not have, and at run
// time for the registered names and their order. HOLDS asks inside a generic lambda, so a missing
// member gives false instead of a build error, and its null pointer is never dereferenced. The
// run-time test joins shared text fragments into one expected list per rig, which Words splits for
// comparison with the type registry.
static_assert(!HOLDS(HandgunScriptMorv, scope1) && !HOLDS(HandgunScriptMorv, scope4) &&
              !HOLDS(HandgunScriptMorv, lightDuration) && !HOLDS(HandgunScriptMorv, fireRate) &&
              !HOLDS(HandgunScriptMorv, isRunning));
// These guard the negative checks too: if scope1 were renamed everywhere, its absence from the
// handgun would still hold, but this line would stop the build.
static_assert(HOLDS(HandgunScriptMorv, scope2) && HOLDS(HandgunScriptMorv, scope3) &&
              HOLDS(AutomaticGunScriptMorv, scope1) && HOLDS(AutomaticGunScriptMorv, lightDuration));
// The expected list below leaves these names out as well, but that only covers registered fields;
// this also catches a member that is declared and never registered.
static_assert(!HOLDS(PumpShotgunScriptMorv, bulletInMagRenderer) &&
              !HOLDS(PumpShotgunScriptMorv, showBulletInMagDelay) && !HOLDS(PumpShotgunScriptMorv, silencer));
static_assert(!HOLDS(RocketLauncherScriptMorv, storedWeaponName) &&
              !HOLDS(GrenadeLauncherScriptMorv, bulletForce) && !HOLDS(RocketLauncherScriptMorv, scope1));
#undef HOLDS

// Splits on runs of whitespace, so a leading or doubled space makes no empty name: " a  b" gives a
// and b, and an empty string gives an empty list.
std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The four sights, the iron sights, the flash group and the outputs, as the rigs spell them.
std::string Scope(int n) {
    // The leading space separates this group from whatever precedes it. Scope(2) gives " scope2
    // scope2Texture scope2TextureSize scope2AimFOV"; without the space, weaponName and scope2
    // would fuse into one word.
    const std::string s = " scope" + std::to_string(n);
    return s + s + "Texture" + s + "TextureSize" + s + "AimFOV";
}
// Only for rigs with all four sights; the handgun's list joins Scope(2) and Scope(3) itself.
const std::string kScopes = Scope(1) + Scope(2) + Scope(3) + Scope(4);
const std::string kIron = " ironSights alwaysShowIronSights ironSightsAimFOV";
const std::string kSway = " weaponSway swayAmount maxSwayAmount swaySmoothValue";
// The switch's name is a parameter because the rigs spell it differently: enableMuzzleflash on the
// automatic gun and the handgun, enableMuzzleFlash on the other four. The comparison is
// case-sensitive, so the two can't be merged here.
std::string FlashGroup(const char* muzzleSwitch) {
    // The first literal is made a std::string because two character pointers can't be added; the
    // rest then appends to it.
    return std::string(" randomMuzzleflash minRandomValue maxRandomValue ") + muzzleSwitch +
           " muzzleParticles enableSparks sparkParticles minSparkEmission maxSparkEmission";
}
// Adjacent literals join with nothing between them, so each one brings its own leading space.
const std::string kOutputs =
    " mainAudioSource shootAudioSource timescaleText currentWeaponText currentAmmoText totalAmmoText"
    " Prefabs Spawnpoints SoundClips";

TEST(GunRigFields, EachRigListsItsAuthoredFieldsInItsOwnOrder) {
    // Types::Find below looks the rigs up by name, so they have to be registered first.
    RegisterGameTypes();
    struct Case {
        const char* type;
        std::string fields;
    };
    // Keep each list in the rig's registered order when adding a field. A shared fragment fits
    // only where its names stand together in that order: the automatic gun has silencer between
    // the iron sights and the sway group, while the shotgun has nothing there.
    const Case cases[] = {
        {"AutomaticGunScriptMorv", "weaponPrefs timer fovSpeed defaultFov weaponName" + kScopes + kIron +
                                       " silencer" + kSway +
                                       " fireRate bulletForce showBulletInMagDelay bulletInMagRenderer "
                                       "grenadeSpawnDelay" +
                                       FlashGroup("enableMuzzleflash") + " lightDuration" + kOutputs},
        {"HandgunScriptMorv",
         "weaponPrefs timer shooting fovSpeed defaultFov weaponName" + Scope(2) + Scope(3) + kIron +
             " silencer" + kSway +
             " sliderBackTimer ammo bulletForce showBulletInMagDelay bulletInMagRenderer "
             "grenadeSpawnDelay" +
             FlashGroup("enableMuzzleflash") + kOutputs},
        {"PumpShotgunScriptMorv", "weaponPrefs bulletSpawnPositions timer fovSpeed defaultFov weaponName" +
                                      kScopes + kIron + kSway + " fireRate bulletForce grenadeSpawnDelay" +
                                      FlashGroup("enableMuzzleFlash") + " lightDuration" + kOutputs},
        {"BoltActionSniperScriptMorv",
         "gunCamera fovSpeed defaultFov aimFOV weaponName silencer WeaponAttachmentRenderers" + kSway +
             " fireRate autoReload autoReloadDelay ammo bulletForce grenadeSpawnDelay scopeRenderMaterial "
             "fadeColor defaultColor" +
             FlashGroup("enableMuzzleFlash") + " lightDuration" + kOutputs},
        {"GrenadeLauncherScriptMorv", "gunCamera fovSpeed defaultFov weaponName" + kScopes + kIron +
                                          " WeaponAttachmentRenderers" + kSway +
                                          " autoReloadDelay grenadeSpawnDelay" +
                                          FlashGroup("enableMuzzleFlash") + " lightDuration" + kOutputs},
        {"RocketLauncherScriptMorv", "gunCamera fovSpeed defaultFov aimFov weaponName projectileRenderer" +
                                         kSway + " autoReloadDelay showProjectileDelay grenadeSpawnDelay" +
                                         FlashGroup("enableMuzzleFlash") + " lightDuration" + kOutputs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* t = engine::Types::Find(c.type);
        // Stops the whole test on an unknown type, because the pointer is read next; the rigs
        // after it are then not checked.
        ASSERT_NE(t, nullptr) << "not registered";
        std::vector<std::string> names;
        for (const engine::FieldInfo& f : t->fields)
            names.push_back(f.name);
        // Compares whole lists, so a missing, extra or swapped name fails: shooting before timer
        // on the handgun is an error even though the names are the same. A mismatch does not stop
        // the loop, and the trace names the rig.
        EXPECT_EQ(names, Words(c.fields));
    }
}

}  // namespace
