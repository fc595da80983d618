#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace app {

/// A picture tool (--closeup-pin): once an arrow has pinned an enemy's body part, each frame's
/// picture is taken from a little in front of and beside that part, looking at it, with the
/// player's weapon and arms out of the shot, so a screenshot shows the arrow and the pinned limb up
/// close rather than from the player's distant view. The camera and hands are moved for the
/// render only and put back after it, so the game plays on as it would without the tool.
class PinCloseUp final : public engine::System {
  public:
    void Layout() override;
    void Audio() override;

  private:
    engine::Ref<engine::Transform> camera_, hands_;
    engine::vec3 cameraPos_{0}, handsScale_{1};
    engine::quat cameraRot_{1, 0, 0, 0};
};

}  // namespace app
