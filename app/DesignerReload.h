#pragma once
#include <optional>
#include <string>

#include "save/SaveData.h"

namespace engine {
class World;
class Scene;
class Object;
}  // namespace engine

namespace app {

/// What the game does when the content watcher changes content under it (desktop designer tools).

/// Restarts the level scene being played from its file as the director loads and starts a level,
/// with the run track wound on to the battle zone it was in (the zone open again, or the next
/// one); sends no analytics event and writes nothing to the store. A level opened on its own
/// restarts as it starts: from its beginning. False, with `line` saying why, when `scene` is no
/// level being played; true with an error line when the new file could not be built (the level
/// goes on as it was).
bool RestartLevel(engine::World& world, engine::Scene& scene, std::string& line, bool& error);

/// Winds the run track of the level just started on to just before battle zone `zone` opens: the
/// run animation jumps there, the events it passes run (doors, timed objects, motion) but those of
/// the zones and the checks, the director counts the zones before as done and their enemies are
/// gone. Nothing without a running level.
void WindRunTrack(int zone);

/// True for the player's rig: content it was built from restarts the level rather than the rig.
bool IsPlayerRig(const engine::Object& o);

/// True for an enemy already down: a copy the reload of its template leaves as it lies.
bool IsDownEnemy(const engine::Object& o);

/// What an enemy built again keeps of its battle: whether its wave is armed (can be killed).
void CarryBattleState(const engine::Object& old, engine::Object& fresh);

/// The live progress as the saved record holds it (money, positions, loot-box progress, unlocked
/// weapons, the current weapon), taken before data assets take new authored values and put back
/// after, through the save manager's own copy rules; the store is never read or written.
class ProgressKeeper {
  public:
    void Take();
    void PutBack();

  private:
    std::optional<SaveData> kept_;
};

}  // namespace app
