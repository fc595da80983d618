#pragma once
#include <optional>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace CustomAnalytics {

/// Reports "Level_start" and "Level_finish" with the level's numbers, the running count of level
/// starts (kept in the key-value store), the result, the progress and the time spent.
class GameplayAnalytics final : public engine::Component {
  private:
    static engine::Ref<GameplayAnalytics> _instance;

  public:
    /// The key-value store key of the count of level starts.
    static constexpr const char* gamesPlayedSaveName = "gamesPlayedSaveName";

  private:
    float startTimeStump = 0;
    int gamesInARow = 0;
    int lastLevelNumber = 0;
    int lastLevelLoop = 0;
    std::optional<std::string> lastLevelName;  // absent before the first start of the run

  public:
    /// The registered component; tests false when no live one exists (then nothing is reported).
    static engine::Ref<GameplayAnalytics> Instance() { return _instance; }

    static void Describe(engine::Fields<GameplayAnalytics>& f);

    void OnCreate() override;

    /// Reports "Level_start" and raises the stored count of starts.
    void SendLevelStartEvent(int levelNumber, int levelLoop, const std::string& levelName);
    /// Reports "Level_finish" with the numbers of the last start; result is "win" or "lose".
    void SendLevelFinishEvent(const std::string& result, int percentComplete);
};

}  // namespace CustomAnalytics
