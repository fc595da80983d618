#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

namespace engine {

/// What a curve drives on the object at its path.
enum class ClipTarget {
    LocalPosition,    // channel 0..2 = x, y, z
    LocalRotation,    // Euler degrees, channel 0..2 = x, y, z (unanimated channels keep the rest pose)
    LocalScale,       // channel 0..2 = x, y, z
    LocalQuaternion,  // channel 0..3 = x, y, z, w of a unit quaternion (imported models' rotations)
    Active,           // the object's activeSelf; a value >= 0.5 is active
    Enabled,          // a component's enabled flag; a value >= 0.5 is enabled
    Field,            // a float, int, bool or colour field of a component (channel 0..3 = r, g, b, a)
};

struct ClipKey {
    float time = 0;
    float value = 0;
};

/// One animated scalar: keyframes on one channel of one property below the animated object.
struct ClipCurve {
    std::string path;  // "" is the animated object itself, "Body/Head" a descendant
    ClipTarget target = ClipTarget::LocalPosition;
    std::string componentType;  // registered type name, for Enabled and Field
    std::string field;          // field name, for Field
    int channel = 0;
    bool constant = false;      // step keys: each key holds until the next
    std::vector<ClipKey> keys;  // sorted by time

    /// Value at clip time t (clamped to the first and last key).
    float Evaluate(float t) const;
};

/// At `time` seconds into the clip, calls the action `action` by name on the first component of
/// the animated object whose type has it.
struct ClipEvent {
    float time = 0;
    std::string action;
    ActionArg arg;
    int fileIndex = 0;  // position in the file's "events", for error messages
};

/// A keyframed clip, loaded from a JSON file whose "type" is "AnimationClip":
///
///   { "type": "AnimationClip", "length": 1.5, "loop": false,
///     "curves": [
///       { "path": "Body/Head", "property": "localRotation.y", "keys": [[0, 0], [0.5, 30]] },
///       { "path": "Legs", "property": "active", "keys": [[0, 1], [1, 0]] },
///       { "component": "CanvasGroup", "property": "alpha", "keys": [[0, 0], [1.5, 1]] },
///       { "path": "Icon", "component": "Image", "property": "color.a",
///         "interpolation": "constant", "keys": [[0, 1], [0.2, 0]] },
///       { "path": "Icon", "component": "Image", "property": "enabled", "keys": [[0, 0]] } ],
///     "events": [
///       { "time": 1.5, "function": "AllIsDark" },
///       { "time": 0.3, "function": "ActivateBattleZone", "int": 3 } ] }
///
/// Properties: localPosition.{x,y,z}, localRotation.{x,y,z} (Euler degrees),
/// localQuaternion.{x,y,z,w}, localScale.{x,y,z},
/// active (object), and with "component": enabled, or a field name, with .{r,g,b,a} for colours.
/// Keys are [time, value] pairs; "interpolation" is "linear" (default) or "constant" ("active" and
/// "enabled" are always constant). An event takes at most one of "int", "float" or "string".
class AnimationClip final : public Asset {
  public:
    ~AnimationClip() override;
    float length = 1;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // sorted by time

    /// Parses a clip document; on bad content returns null and sets error to one line naming the
    /// file and the JSON path of the bad entry.
    static std::unique_ptr<AnimationClip> FromJson(const json& doc, const std::string& file,
                                                   std::string& error);
};

}  // namespace engine
