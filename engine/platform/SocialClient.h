#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// The social-network client. On the desktop it is local: it talks to no network, keeps what it
/// was told, and its hidden/shown callback follows the window focus.
class SocialClient {
  public:
    using Completion = std::function<void()>;
    using HiddenShown = std::function<void(bool shown)>;
    bool IsInitialized() const { return initialized_; }
    /// Starts initialisation. onComplete runs at the start of the next frame (as a real client's
    /// answer would arrive later), once the client reports itself initialised. From then on
    /// onHiddenShown runs on every focus change: shown = focused. Both run on the main thread.
    void Initialize(Completion onComplete, HiddenShown onHiddenShown);
    /// Reports that the app was activated.
    void ActivateApp();
    /// Logs a named app event with no value and no parameters.
    void LogAppEvent(const std::string& name);

    int activations() const { return activations_; }
    const std::vector<std::string>& appEvents() const { return appEvents_; }

    /// Delivers a pending completion (the platform system calls it at each frame start).
    void Pump();
    /// The platform system reports focus changes here.
    void OnFocusChanged(bool focused);

  private:
    bool initialized_ = false;
    bool completing_ = false;
    Completion onComplete_;
    HiddenShown onHiddenShown_;
    int activations_ = 0;
    std::vector<std::string> appEvents_;
};

/// The social client of the current world's platform system.
class Social {
  public:
    static SocialClient& client();
};

}  // namespace engine
