#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSystem;
}

namespace engine {

/// Plays clips on its object. Sound is not positional. Playback follows real time: slow motion
/// does not stretch it (the mixer's "Pitch" is the game's way to do that).
///
/// A disabled source (or one on an inactive object) plays nothing: Play and PlayOneShot are
/// ignored with a debug line, and disabling a playing source stops it.
class AudioSource : public Component {
  public:
    static void Describe(Fields<AudioSource>& f);
    ~AudioSource() override;

    AudioClip* clip = nullptr;
    /// Mixer whose parameters apply to this source; none: plain volume and pitch.
    AudioMixer* output = nullptr;
    bool playOnAwake = true;  // play clip each time the source becomes enabled and active
    bool loop = false;
    float volume = 1;  // 0..1
    float pitch = 1;

    /// Plays clip from its start, cutting off what the source's main voice played.
    void Play();
    /// Plays a clip once over whatever plays (its own voice); volumeScale multiplies volume.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
    /// Stops the main voice and every one-shot of this source.
    void Stop();
    /// The main voice is playing.
    bool isPlaying() const;

    /// Effective gain and pitch after the output mixer (what the back end is told).
    float EffectiveGain() const;
    float EffectivePitch() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;
    /// The system this source plays through (registering on first use); null when the world has none.
    AudioSystem* Attach();
    void PushParameters();
    AudioSystem* system_ = nullptr;  // cleared by the system when it goes first
    struct OneShot {
        AudioVoiceId voice;
        float volumeScale;
    };
    AudioVoiceId main_ = 0;
    std::vector<OneShot> oneShots_;
    float sentGain_ = -1, sentPitch_ = -1;  // last values told to the back end
};

}  // namespace engine
