/*
 * Holds the data of one battle-zone set and carries out its timed effects: opening doors and
 * showing objects. OnStart hides the timed objects, and ActivateObject later shows them one at a
 * time by index. OpenDoor and ActivateObject are registered as actions, so content can call them
 * by name with an index.
 */
#include "game/EnemyIterationCounter.h"

#include "engine/content/Types.h"
#include "ui/SoundBoard.h"

#include "enemies/EnemyBasic.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(EnemyIterationCounter);

void EnemyIterationCounter::EnemyCount::Describe(Fields<EnemyCount>& f) {
    f.Field("enemyOnIteration", &EnemyCount::enemyOnIteration);
}

void EnemyIterationCounter::Describe(Fields<EnemyIterationCounter>& f) {
    f.Field("enemyIterations", &EnemyIterationCounter::enemyIterations);
    f.Field("doors", &EnemyIterationCounter::doors);
    f.Field("uselessOptimizeObjects", &EnemyIterationCounter::uselessOptimizeObjects);
    f.Field("activateInTimeObjects", &EnemyIterationCounter::activateInTimeObjects);
    f.Action("OpenDoor", &EnemyIterationCounter::OpenDoor);
    f.Action("ActivateObject", &EnemyIterationCounter::ActivateObject);
}

void EnemyIterationCounter::OnStart() {
    for (auto& o : activateInTimeObjects)
        if (o) o->SetActive(false);
}

void EnemyIterationCounter::OpenDoor(int doorID) {
    // With three doors the indices 0 to 2 pass. The sign is tested before the cast, since a
    // negative index would turn into a huge size_t.
    if (doorID < 0 || doorID >= static_cast<int>(doors.size())) return;
    // An empty door slot stays silent: the sound plays only when there is a door to open.
    if (auto& d = doors[static_cast<size_t>(doorID)]) {
        d->SetTrigger("open");
        SoundBoard::Play("door");
    }
}

void EnemyIterationCounter::ActivateObject(int objID) {
    // The run track is expected never to name a slot outside the list; if it does, nothing shows.
    if (objID < 0 || objID >= static_cast<int>(activateInTimeObjects.size())) return;
    if (auto& o = activateInTimeObjects[static_cast<size_t>(objID)]) o->SetActive(true);
}
