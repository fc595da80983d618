#include "analytics/SocialSdkLauncher.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/SocialClient.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SocialSdkLauncher);

void SocialSdkLauncher::Describe(Fields<SocialSdkLauncher>& f) {
    f.Action("Initialize", &SocialSdkLauncher::Initialize);
    f.Action("AppEvent", &SocialSdkLauncher::AppEvent);
}

void SocialSdkLauncher::OnCreate() {
    object().SurviveSceneChanges();
    Initialize();
}

void SocialSdkLauncher::Initialize() {
    SocialClient& client = Social::client();
    if (client.IsInitialized()) {
        client.ActivateApp();
        return;
    }
    // The callbacks reach the client afresh: they may run after this component is gone.
    client.Initialize(
        [] {
            if (Social::client().IsInitialized()) Social::client().ActivateApp();
        },
        // Shown means full speed, even when slow motion ran before the game was hidden.
        [](bool isGameShown) { Time::SetScale(isGameShown ? 1.0f : 0.0f); });
}

void SocialSdkLauncher::AppEvent(const std::string& eventParam) {
    Social::client().LogAppEvent(eventParam);
}
