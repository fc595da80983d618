#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/SocialClient.h"

namespace engine {

/// The platform services of one world: haptics counts, quit and focus, the analytics and social
/// clients, and how web addresses are opened. The static facades (Haptics, Application,
/// Analytics, Social) use the current world's, added on first use when it has none.
class PlatformSystem final : public System {
  public:
    PlatformSystem();
    ~PlatformSystem() override;

    /// The current world's (added on first use), or a process-wide one when no world exists.
    static PlatformSystem& Get();

    void BeginFrame() override;

    int hapticCount[3] = {0, 0, 0};
    bool quitRequested = false;
    /// Set by Application::Fail: the run ends with it and a non-zero exit.
    std::string runError;
    bool focused = true;

    /// Replaces the analytics client (the desktop uses FileAnalytics beside the store).
    void SetAnalytics(std::unique_ptr<AnalyticsClient> client) { analytics_ = std::move(client); }
    /// Puts another client in place and hands back the one it replaces (a tool that keeps events
    /// of its own doing from being reported).
    std::unique_ptr<AnalyticsClient> SwapAnalytics(std::unique_ptr<AnalyticsClient> client) {
        std::swap(analytics_, client);
        return client;
    }
    AnalyticsClient& analytics() { return *analytics_; }
    SocialClient& social() { return social_; }
    /// Whether OpenURL starts a program (EngineOptions::startsPrograms). When not, the address goes
    /// to the recording stub `openedUrls` instead, and nothing is logged.
    bool startsPrograms = false;
    /// The recording stub: every address OpenURL accepted in a run that starts no program, in order.
    std::vector<std::string> openedUrls;
    /// How OpenURL starts the browser when it may (tests record argv instead).
    SpawnFunction spawn = SpawnDetached;
    /// The clock of OpenURL's rate limit (tests set the time).
    std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
    /// When OpenURL last started a program.
    std::optional<std::chrono::steady_clock::time_point> lastUrlOpened;

    void SetFocused(bool on);
    int AddFocusListener(std::function<void(bool)> listener);
    void RemoveFocusListener(int id);

  private:
    std::unique_ptr<AnalyticsClient> analytics_;
    SocialClient social_;
    std::map<int, std::function<void(bool)>> focusListeners_;
    int nextListener_ = 1;
};

}  // namespace engine
