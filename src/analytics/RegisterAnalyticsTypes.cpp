/*
 * Registers two components with the content system under fixed names, once per process; the flag
 * makes later calls return at once.
 */
#include "analytics/GameplayAnalytics.h"
#include "analytics/RegisterAnalytics.h"
#include "analytics/SocialSdkLauncher.h"
#include "engine/content/Types.h"

using engine::Types;

void RegisterAnalyticsTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Types::RegisterComponent<CustomAnalytics::GameplayAnalytics>("GameplayAnalytics");
    Types::RegisterComponent<SocialSdkLauncher>("SocialSdkLauncher");
}
