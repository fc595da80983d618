#pragma once
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/audio/AudioClip.h"

/// On an animation state: plays its clip on the animated object's audio source at every entry.
class PlaySoundScript final : public engine::StateMachineBehaviour {
  public:
    engine::AudioClip* soundClip = nullptr;

    static void Describe(engine::Fields<PlaySoundScript>& f) {
        f.Field("soundClip", &PlaySoundScript::soundClip);
    }
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};
