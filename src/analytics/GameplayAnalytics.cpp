/*
 * Reports the start and finish of a level as analytics events. A start remembers the level's
 * number, loop, name and start time in the component and raises a count kept in the key-value
 * store; a finish reads these back. So SendLevelStartEvent has to come first: without it a finish
 * carries level 0, no name and a time measured from 0.
 */
#include "analytics/GameplayAnalytics.h"

#include <cassert>

#include "engine/content/Types.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/KeyValueStore.h"

using namespace engine;

namespace CustomAnalytics {

ENGINE_REGISTER_COMPONENT(GameplayAnalytics);

// Set in OnCreate; when several components are created, the latest one is the instance.
Ref<GameplayAnalytics> GameplayAnalytics::_instance;

namespace {
// Looked up again at each call, so it follows whichever world is current.
KeyValueStore& Store() {
    KeyValueStore* s = World::current().store();
    assert(s && "the world has no key-value store; call World::SetStore first");
    return *s;
}

// An absent name becomes a default-constructed value, which keeps it apart from a level whose name
// is an empty string.
AnalyticsValue Name(const std::optional<std::string>& name) {
    return name ? AnalyticsValue(*name) : AnalyticsValue();
}
}  // namespace

void GameplayAnalytics::Describe(Fields<GameplayAnalytics>&) {}

void GameplayAnalytics::OnCreate() {
    _instance = this;
    // May sit in the start-up scene and live on in the main scene.
    object().SurviveSceneChanges();
}

void GameplayAnalytics::SendLevelStartEvent(int levelNumber, int levelLoop, const std::string& levelName) {
    // Holds the count before this start. With nothing stored it is 0, so the event reports 1 and 1
    // is stored.
    const int n = Store().GetInt(gamesPlayedSaveName, 0);
    lastLevelNumber = levelNumber;
    lastLevelLoop = levelLoop;
    lastLevelName = levelName;
    Analytics::ReportEvent("Level_start", {{"level_count", AddSaturated(n, 1)},
                                           {"level_number", levelNumber},
                                           {"level_name", levelName},
                                           {"level_loop", levelLoop}});
    Store().SetInt(gamesPlayedSaveName, AddSaturated(n, 1));
    startTimeStump = Time::now();
}

void GameplayAnalytics::SendLevelFinishEvent(const std::string& result, int percentComplete) {
    // Read without raising it, so the finish carries the same count as its start.
    const int n = Store().GetInt(gamesPlayedSaveName, 0);
    // The event's time drops the fraction: a start at 10.5 and a finish at 73.2 report 62.
    const float t = Time::now();
    Analytics::ReportEvent("Level_finish", {{"level_count", n},
                                            {"result", result},
                                            {"time", static_cast<int>(t - startTimeStump)},
                                            {"progress", percentComplete},
                                            {"level_number", lastLevelNumber},
                                            {"level_name", Name(lastLevelName)},
                                            {"level_loop", lastLevelLoop}});
}

}  // namespace CustomAnalytics
