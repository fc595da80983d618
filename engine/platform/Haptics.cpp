/*
 * Counts each valid request in the PlatformSystem, then tries the page's vibration and writes a
 * debug line when that reports failure.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/WebPage.h"

namespace engine {

void Haptics::Impact(HapticImpact strength) {
    static const char* names[] = {"light", "medium", "heavy"};
    int i = static_cast<int>(strength);
    // A value cast from outside the enum would index past the three-entry arrays; it is dropped
    // uncounted.
    if (i < 0 || i > 2) return;
    static const int milliseconds[] = {10, 20, 40};
    ++PlatformSystem::Get().hapticCount[i];
    if (!WebPage::Vibrate(milliseconds[i]))
        Log::Debug(std::string("haptics: ") + names[i] + " impact (no device)");
}

int Haptics::count(HapticImpact strength) {
    int i = static_cast<int>(strength);
    return i < 0 || i > 2 ? 0 : PlatformSystem::Get().hapticCount[i];
}

}  // namespace engine
