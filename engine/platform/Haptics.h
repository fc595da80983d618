#pragma once

namespace engine {

enum class HapticImpact { Light, Medium, Heavy };

/// Vibration: the browser's vibration where it has one; the desktop has no device, so requests
/// are counted and written to the debug log.
class Haptics {
  public:
    /// Requests one impact of the given strength.
    static void Impact(HapticImpact strength);
    /// Impacts of a strength requested in the current world (or the process, without one).
    static int count(HapticImpact strength);
};

}  // namespace engine
