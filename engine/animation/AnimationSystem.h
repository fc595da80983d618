#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class Animator;
class ClipPlayer;

/// Advances every enabled Animator and ClipPlayer once a frame, in the Animate phase, by the
/// frame's game time. Players join while enabled and active; callbacks may add or remove any.
class AnimationSystem final : public System {
  public:
    void Animate() override;

    void Add(Animator& a);
    void Remove(Animator& a);
    void Add(ClipPlayer& p);
    void Remove(ClipPlayer& p);
    size_t animatorCount() const { return animators_.size(); }

    /// The current world's system, null when the animation module is not installed.
    static AnimationSystem* Get();

  private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<ClipPlayer>> players_;
    std::vector<Ref<Animator>> animatorSnapshot_;  // kept to reuse its memory
    std::vector<Ref<ClipPlayer>> playerSnapshot_;
};

}  // namespace engine
