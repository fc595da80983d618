#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int id = 0;  // Animator::StringToHash(name)
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;  // also a trigger's initial state
};

enum class ConditionMode { True, False, Equals, NotEqual, Greater, Less, Trigger };

struct AnimatorCondition {
    int parameter = -1;  // index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::True;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // state index, -1 for "any"
    int to = -1;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;                // normalised time of the source state
    float duration = 0;                // crossfade, seconds
    float offset = 0;                  // normalised start time in the destination
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    AnimationClip* clip = nullptr;  // null: an empty state of length 1 s
    float speed = 1;
    int speedParameter = -1;  // float parameter multiplying speed, -1 for none
    bool loop = false;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    std::vector<AnimatorTransition> transitions;  // checked in order

    float length() const;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    bool ik = false;         // run the look-at pass (OnIK) for this layer
    std::string lookAtBone;  // path of the bone the look-at turns, "" for none
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;  // checked before the current state's

    int FindState(std::string_view name) const;
};

/// A state machine asset shared by every Animator that names it. Loaded from a JSON file whose
/// "type" is "AnimatorController":
///
///   { "type": "AnimatorController",
///     "parameters": [ { "name": "speed", "type": "float", "default": 0 },
///                     { "name": "hands", "type": "bool" },
///                     { "name": "animStartType", "type": "int", "default": 0 },
///                     { "name": "roll", "type": "trigger" } ],
///     "layers": [ {
///       "name": "Base", "weight": 1, "ik": true, "lookAtBone": "Body/Head",
///       "defaultState": "Run",
///       "states": [ { "name": "Run", "clip": "animation/enemy_run.json", "speed": 1, "loop": true,
///                     "speedParameter": "speed",
///                     "behaviours": [ { "type": "PlaySoundScript", "soundClip": "..." } ] },
///                   { "name": "Roll", "clip": "animation/enemy_roll.json" } ],
///       "transitions": [
///         { "from": "any", "to": "Roll", "conditions": [ { "parameter": "roll" } ], "duration": 0.1 },
///         { "from": "Roll", "to": "Run", "hasExitTime": true, "exitTime": 0.9, "duration": 0.2 },
///         { "from": "Run", "to": "Idle",
///           "conditions": [ { "parameter": "speed", "mode": "less", "value": 0.1 } ] } ] } ] }
///
/// Condition modes: bool "true" (default) / "false"; int "equals", "notEqual", "greater", "less";
/// float "greater", "less"; a trigger needs no mode. Transitions are checked in file order (any-state
/// ones first); the first whose conditions hold fires and consumes the triggers it tests. A state's
/// "loop" defaults to its clip's; "defaultState" defaults to the first state. Layers after the first
/// override the ones below by their weight; the first layer always counts fully.
class AnimatorController final : public Asset {
  public:
    ~AnimatorController() override;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    /// Index of the parameter with this id (Animator::StringToHash of its name), -1 when none.
    int FindParameter(int id) const;
    int FindLayer(std::string_view name) const;

    /// Parses a controller; clips are loaded through Assets. On bad content returns null and sets
    /// error to one line naming the file and the JSON path of the bad entry.
    static std::unique_ptr<AnimatorController> FromJson(const json& doc, const std::string& file,
                                                        std::string& error);
};

}  // namespace engine
