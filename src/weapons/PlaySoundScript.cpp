#include "weapons/PlaySoundScript.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

void PlaySoundScript::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // Not gated by the sound switch: the model's own animation sounds always play.
    auto* source = animator.GetComponent<engine::AudioSource>();
    if (!source) return;
    source->clip = soundClip;
    source->Play();
}
