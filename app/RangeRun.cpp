/*
 * Follows one visit to the firing range by comparing what it sees each frame with the frame
 * before, and appends the totals as one JSON line. Layout goes through three stages: waiting for a
 * LoadoutSwitch to exist, which marks the range; sampling the rigs while it does; and, once it is
 * gone, waiting for the main menu before calling Write. Counters kept elsewhere are noted on
 * entry, so the line holds only what this visit added.
 */
#include "app/RangeRun.h"

#include <cstdio>
#include <string>

#include "engine/core/FileIo.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/GameCore.h"
#include "ui/MainMenu.h"
#include "ui/UIController.h"
#include "weapons/BoltActionSniperScriptMorv.h"
#include "weapons/Explosive.h"
#include "weapons/GrenadeLauncherScriptMorv.h"
#include "weapons/LoadoutSwitch.h"
#include "weapons/RangeTarget.h"
#include "weapons/RocketLauncherScriptMorv.h"
#include "weapons/StandardizedBow.h"

namespace app {

using namespace engine;

namespace {

// One rig's magazine and reload: a shot is a count that fell, a reload one that rose.
template <class Rig>
void Watch(Rig* rig, int& ammo, long& shots, long& reloads) {
    // With no rig the last count is forgotten. -1 means no reading, so a rig that turns up with 5
    // rounds counts as neither shot nor reload. After that, 5 to 3 adds two shots and 3 to 5 one
    // reload, however many rounds went in.
    if (!rig) {
        ammo = -1;
        return;
    }
    if (ammo >= 0 && rig->currentAmmo < ammo) shots += ammo - rig->currentAmmo;
    if (ammo >= 0 && rig->currentAmmo > ammo) ++reloads;
    ammo = rig->currentAmmo;
}

}  // namespace

void RangeRun::Layout() {
    ++frame_;
    if (written_) return;
    if (FindObjectOfType<LoadoutSwitch>()) {
        // Runs once, on the first frame in the range. The grenade total is stored negated and
        // Write adds the later one: 3 launched before and 7 at the end gives -3 + 7 = 4.
        if (!inRange_) {
            inRange_ = true;
            explosionsAtStart_ = Explosive::exploded();
            hitsAtStart_ = RangeTarget::totalHits();
            grenades_ = -Explosive::launched("HandGrenade");
        }
        lowestScale_ = std::min(lowestScale_, Time::scale());
        auto* sniper = FindObjectOfType<BoltActionSniperScriptMorv>();
        auto* launcher = FindObjectOfType<GrenadeLauncherScriptMorv>();
        auto* rocket = FindObjectOfType<RocketLauncherScriptMorv>();
        // Bits are only ever added, so a rig put away again still counts as taken: sniper 1,
        // launcher 2, rocket 4, bow 8, and 15 for all four.
        taken_ |= (sniper ? 1 : 0) | (launcher ? 2 : 0) | (rocket ? 4 : 0) |
                  (FindObjectOfType<StandardizedBow>() ? 8 : 0);
        Watch(sniper, sniperAmmo_, sniperShots_, sniperReloads_);
        Watch(launcher, launcherAmmo_, launcherShots_, launcherReloads_);
        Watch(rocket, rocketAmmo_, rocketShots_, rocketReloads_);
        // A loosed arrow leaves the string: the held projectile goes.
        if (auto* bow = FindObjectOfType<StandardizedBow>()) {
            const bool held = bow->heldProjectile() != nullptr;
            if (bowHeld_ && !held) ++bowShots_;
            bowHeld_ = held;
        }
        // The negative start value marks "not yet", so only the first aimed frame is kept.
        if (sniper && sniper->isAiming && sniperAimedAt_ < 0) sniperAimedAt_ = frame_;
        if (launcher && launcher->isAiming && launcherAimedAt_ < 0) launcherAimedAt_ = frame_;
        if (rocket && rocket->isAiming && rocketAimedAt_ < 0) rocketAimedAt_ = frame_;
        if (rocket && rocket->projectileRenderer && !rocket->projectileRenderer->enabled())
            rocketHidden_ = true;
        return;
    }
    if (!inRange_) return;
    // Left: wait until the main scene stands again with its menu open.
    UIController* ui = UIController::instance.get();
    // Tested from the outside in, as each step uses the pointer before it. Until all of them hold,
    // nothing is written and the next frame tries again.
    if (!ui || !ui->mainMenu || !ui->mainMenu->object().activeInHierarchy() || !GameCore::instance) return;
    if (backAt_ < 0) backAt_ = frame_;
    Write();
}

void RangeRun::Write() {
    // Set before the append, so even a failed write is not tried again.
    written_ = true;
    // %g prints a float as a stream would (six significant digits).
    char scales[64];
    // Holds two values and the key between them, to be spliced in after "lowestTimeScale": 0.25
    // and 1 become 0.25,"timeScaleBack":1.
    std::snprintf(scales, sizeof scales, "%g,\"timeScaleBack\":%g", double(lowestScale_),
                  double(Time::scale()));
    auto n = [](long v) { return std::to_string(v); };
    // menuOpen can be a constant because Layout calls this only after finding the menu open.
    const std::string line =
        "{\"range\":{\"taken\":" + n(taken_) + ",\"sniperShots\":" + n(sniperShots_) +
        ",\"sniperReloads\":" + n(sniperReloads_) + ",\"sniperAimedAt\":" + n(sniperAimedAt_) +
        ",\"launcherShots\":" + n(launcherShots_) + ",\"launcherReloads\":" + n(launcherReloads_) +
        ",\"launcherAimedAt\":" + n(launcherAimedAt_) + ",\"rocketShots\":" + n(rocketShots_) +
        ",\"rocketReloads\":" + n(rocketReloads_) + ",\"rocketAimedAt\":" + n(rocketAimedAt_) +
        ",\"rocketHidden\":" + (rocketHidden_ ? "true" : "false") + ",\"bowShots\":" + n(bowShots_) +
        ",\"grenades\":" + n(grenades_ + Explosive::launched("HandGrenade")) +
        ",\"explosions\":" + n(Explosive::exploded() - explosionsAtStart_) +
        ",\"hits\":" + n(RangeTarget::totalHits() - hitsAtStart_) + ",\"lowestTimeScale\":" + scales +
        ",\"menuOpen\":true,\"frame\":" + n(backAt_) + "}}\n";
    // The result file is what the run is for: a line that cannot be written ends it with the reason.
    if (std::string error; !FileIo::Append(path_, line, &error)) Application::Fail("--result: " + error);
}

}  // namespace app
