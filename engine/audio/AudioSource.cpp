/*
 * Turns a component's clip, volume, pitch and mixer settings into calls on the audio back end. One
 * main voice is made by the first Play and reused, while each one-shot gets a voice of its own. A
 * source joins the world's AudioSystem only when it first has something to play; until then
 * system_ is null and Stop, PushParameters and isPlaying have nothing to act on. From then on the
 * system calls PushParameters in its Audio phase and removes finished entries from oneShots_.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::Describe(Fields<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("output", &AudioSource::output);
    f.Field("playOnAwake", &AudioSource::playOnAwake);
    f.Field("loop", &AudioSource::loop);
    f.Field("volume", &AudioSource::volume);
    f.Field("pitch", &AudioSource::pitch);
    f.Action("Play", &AudioSource::Play);
    f.Action("Stop", &AudioSource::Stop);
}

// Unregistering matters because the system keeps a raw pointer to this source. A null system_
// means nothing was ever played or the system went first and already released the voices.
AudioSource::~AudioSource() {
    if (!system_) return;
    AudioBackend& b = system_->backend();
    if (main_) b.DestroyVoice(main_);
    for (auto& o : oneShots_)
        b.DestroyVoice(o.voice);
    system_->Unregister(*this);
}

AudioSystem* AudioSource::Attach() {
    if (!system_) {
        system_ = object().world().GetSystem<AudioSystem>();
        if (system_) system_->Register(*this);
    }
    return system_;
}

// Only the source's own volume is clamped: volume 1.5 with a mixer "Volume" of 0.5 gives 1 * 0.5 =
// 0.5.
float AudioSource::EffectiveGain() const {
    return std::clamp(volume, 0.0f, 1.0f) * (output ? output->Get("Volume", 1.0f) : 1.0f);
}

float AudioSource::EffectivePitch() const {
    return pitch * (output ? output->Get("Pitch", 1.0f) : 1.0f);
}

void AudioSource::PushParameters() {
    if (!system_) return;
    AudioBackend& b = system_->backend();
    float gain = EffectiveGain(), p = EffectivePitch();
    // Sends only on change. One-shots keep their own scale, so gain 0.5 with volumeScale 0.4 sends
    // 0.2.
    if (gain != sentGain_) {
        if (main_) b.SetGain(main_, gain);
        for (auto& o : oneShots_)
            b.SetGain(o.voice, gain * o.volumeScale);
    }
    if (p != sentPitch_) {
        if (main_) b.SetPitch(main_, p);
        for (auto& o : oneShots_)
            b.SetPitch(o.voice, p);
    }
    sentGain_ = gain;
    sentPitch_ = p;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Debug("AudioSource on '" + object().name() + "': cannot play while disabled");
        return;
    }
    if (!clip || !Attach()) return;
    AudioBackend& b = system_->backend();
    if (!main_) {
        main_ = b.CreateVoice();
        sentGain_ = sentPitch_ = -1;  // a new voice has not heard anything yet
    }
    // Comes before Play so that the voice starts at the right gain and pitch.
    PushParameters();
    b.Play(main_, system_->BufferOf(*clip), loop);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Debug("AudioSource on '" + object().name() + "': cannot play a one-shot while disabled");
        return;
    }
    if (!oneShot || !Attach()) return;
    AudioBackend& b = system_->backend();
    AudioVoiceId v = b.CreateVoice();
    if (!v) return;
    // Set directly, because PushParameters stays quiet while the source's values are unchanged and
    // this voice would never hear them.
    b.SetGain(v, EffectiveGain() * volumeScale);
    b.SetPitch(v, EffectivePitch());
    b.Play(v, system_->BufferOf(*oneShot), false);
    oneShots_.push_back({v, volumeScale});
}

void AudioSource::Stop() {
    if (!system_) return;
    AudioBackend& b = system_->backend();
    // The main voice is only stopped, ready for the next Play; one-shot voices are given up for
    // good.
    if (main_) b.Stop(main_);
    for (auto& o : oneShots_)
        b.DestroyVoice(o.voice);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    return system_ && main_ && system_->backend().IsPlaying(main_);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
