#include "app/LevelRun.h"

#include <algorithm>
#include <cstdio>

#include "app/ScreenOpen.h"
#include "engine/content/Fields.h"
#include "engine/core/FileIo.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/GameController.h"
#include "player/AnimatorLogic.h"
#include "player/PlayerController.h"
#include "ui/FailedMenu.h"
#include "ui/FinishMenu.h"
#include "ui/UIController.h"
#include "weapons/ArrowLogic.h"

namespace app {

using namespace engine;

void LevelRun::Layout() {
    ++frame_;
    if (written_ >= levels_) return;
    UIController* ui = UIController::instance.get();
    if (ui) {
        const bool won = ui->finishMenu && IsOpen(&ui->finishMenu->object());
        const bool lost = ui->failedMenu && IsOpen(&ui->failedMenu->object());
        // While a result screen is up the level is over (its controller may still be unloading).
        if (won || lost) {
            if (started_) Write(won);
            return;
        }
    }
    GameController* level = GameController::instance.get();
    if (!level || !level->startGame || !level->player) return;
    started_ = true;
    realTime_ += Time::unscaledDelta();
    if (Time::scale() < 1.0f) slowTime_ += Time::unscaledDelta();
    PlayerController& p = *level->player;
    // Bullets are only ever added to this list during a level.
    shots_ +=
        static_cast<long>(p.bulletsDelete.size() >= seenBullets_ ? p.bulletsDelete.size() - seenBullets_ : 0);
    seenBullets_ = p.bulletsDelete.size();
    CountArrows();
    if (AnimatorLogic* logic = AnimatorLogic::Current.get()) {
        // Registrations and deaths of a zone are counted afresh when the next zone opens.
        if (logic->activateBattle && !inZone_) {
            inZone_ = true;
            ++zones_;
            hits_ += zoneHits_;
            kills_ += zoneKills_;
            zoneHits_ = zoneKills_ = 0;
        }
        if (!logic->activateBattle && inZone_) {
            inZone_ = false;
            // The registration that meets the quota closes the zone and clears the list in the same
            // step, so it is never seen in the list.
            if (zoneHits_ == logic->requiredEnemiesCount - 1) zoneHits_ = logic->requiredEnemiesCount;
        }
        if (inZone_) zoneHits_ = std::max(zoneHits_, static_cast<int>(p.enemyHit.size()));
        // Bullets in flight still kill after the zone closed: deaths count until the next zone.
        if (zones_ > 0) zoneKills_ = std::max(zoneKills_, logic->enemiesKilledOnIteration);
    }
}

void LevelRun::CountArrows() {
    // Arrows are not listed with the bullets and stay in the level until it is unloaded: counted
    // here while the level runs, the last counts are what the level ends with.
    long arrows = 0, stuck = 0, pinning = 0;
    for (Object* o : World::current().objects()) {
        const ArrowLogic* a = o->IsAlive() ? o->GetComponent<ArrowLogic>() : nullptr;
        if (!a) continue;
        ++arrows;
        stuck += a->isOut;
        pinning += a->isOut && a->enemy;
    }
    arrows_ = std::max(arrows_, arrows);
    arrowsStuck_ = stuck;
    arrowsPinning_ = pinning;
}

void LevelRun::Write(bool won) {
    ++written_;
    hits_ += zoneHits_;
    kills_ += zoneKills_;
    json line = {{"result", won ? "win" : "lose"},
                 {"realTime", realTime_},
                 {"slowMotion", slowTime_},
                 {"shots", shots_ + arrows_},
                 {"arrowsStuck", arrowsStuck_},
                 {"arrowsPinning", arrowsPinning_},
                 {"hits", hits_},
                 {"kills", kills_},
                 {"zones", zones_},
                 {"zonesLost", won ? 0 : 1},
                 {"frame", frame_}};
    // The result file is what the run is for: a line that cannot be written ends it with the reason.
    if (std::string error; !FileIo::Append(path_, line.dump() + "\n", &error)) {
        Application::Fail("--result: " + error);
        return;
    }
    // The next level starts afresh once its controller has started it.
    started_ = inZone_ = false;
    realTime_ = slowTime_ = 0;
    shots_ = hits_ = kills_ = 0;
    arrows_ = arrowsStuck_ = arrowsPinning_ = 0;
    zones_ = zoneHits_ = zoneKills_ = 0;
    seenBullets_ = 0;
    if (written_ >= levels_) Application::Quit();
}

}  // namespace app
