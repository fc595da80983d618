#pragma once
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

/// Starts the social-network client and reports the app's activation. While the client reports
/// the game hidden, the game is paused (time scale 0); shown again, it runs at 1.
class SocialSdkLauncher final : public engine::Component {
  public:
    static void Describe(engine::Fields<SocialSdkLauncher>& f);

    void OnCreate() override;

    /// Initialises the client, or reports activation when it already is.
    void Initialize();
    /// Logs a named app event with no value and no parameters.
    void AppEvent(const std::string& eventParam);
};
