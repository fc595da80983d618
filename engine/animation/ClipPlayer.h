#pragma once
#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationClip;

/// Plays one clip at a time from an ordered list, on its own object (curves by path below it,
/// events on its components). No state machine: Play jumps to the clip's start.
/// Updates in game time in the animation phase; a non-looping clip holds its last frame.
class ClipPlayer final : public Component {
  public:
    ClipPlayer();
    ~ClipPlayer() override;
    static void Describe(Fields<ClipPlayer>& f);

    std::vector<AnimationClip*> clips;
    float speed = 1;
    /// Index of the clip to play when the object becomes active, -1 for none.
    int playOnEnable = -1;

    /// Plays clips[index] from its start; an index outside the list logs a warning and stops.
    void Play(int index);
    /// Plays a clip (usually one of `clips`) from its start; null stops.
    void Play(const AnimationClip* clip);
    void Stop();
    bool isPlaying() const;
    /// The clip playing or holding its last frame, null when none.
    const AnimationClip* current() const;
    /// Seconds into the current clip (without loop wraps).
    float time() const;

    /// Advances by dt game seconds (before speed). The animation system calls this.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Runtime;
    std::unique_ptr<Runtime> rt_;
};

}  // namespace engine
