#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

using AudioBufferId = uint32_t;  // 0 is none
using AudioVoiceId = uint32_t;   // 0 is none

/// Where sound goes. A voice plays one buffer at a time; sources own voices. All calls are made on
/// the main thread by the audio system.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    /// Uploads a clip's samples; 0 when the clip is empty or the upload failed.
    virtual AudioBufferId CreateBuffer(const AudioClip& clip) = 0;
    virtual void DestroyBuffer(AudioBufferId buffer) = 0;
    virtual AudioVoiceId CreateVoice() = 0;
    /// Stops the voice first.
    virtual void DestroyVoice(AudioVoiceId voice) = 0;
    /// Plays the buffer from its start, replacing whatever the voice played.
    virtual void Play(AudioVoiceId voice, AudioBufferId buffer, bool loop) = 0;
    virtual void Stop(AudioVoiceId voice) = 0;
    virtual void SetGain(AudioVoiceId voice, float gain) = 0;
    virtual void SetPitch(AudioVoiceId voice, float pitch) = 0;
    virtual bool IsPlaying(AudioVoiceId voice) const = 0;
    /// Called once per frame with the real time step (the null back end plays time forward).
    virtual void Update(float /*unscaledDt*/) {}
};

/// One call into the null back end, as text: "play voice=1 clip=sounds/shot.json loop=0",
/// "stop voice=1", "pitch voice=1 value=1.6", "gain voice=1 value=0.5", "voice 1",
/// "destroy voice=1", "buffer 1 clip=sounds/shot.json", "destroy buffer=1".
using AudioCall = std::string;

/// Plays nothing and records its calls, in order: the most recent kKeptCalls at least, so that a
/// long headless run (thousands of levels) stays bounded. Voices "play" for the clip's length
/// scaled by their pitch (looping ones until stopped), measured in the time passed to Update.
class NullAudioBackend final : public AudioBackend {
  public:
    const char* name() const override { return "null"; }
    AudioBufferId CreateBuffer(const AudioClip& clip) override;
    void DestroyBuffer(AudioBufferId buffer) override;
    AudioVoiceId CreateVoice() override;
    void DestroyVoice(AudioVoiceId voice) override;
    void Play(AudioVoiceId voice, AudioBufferId buffer, bool loop) override;
    void Stop(AudioVoiceId voice) override;
    void SetGain(AudioVoiceId voice, float gain) override;
    void SetPitch(AudioVoiceId voice, float pitch) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void Update(float unscaledDt) override;

    static constexpr size_t kKeptCalls = 8192;

    const std::vector<AudioCall>& calls() const { return calls_; }
    /// Calls whose text starts with prefix ("play", "pitch"), in order.
    std::vector<AudioCall> CallsStartingWith(const std::string& prefix) const;
    void ClearCalls() { calls_.clear(); }

  private:
    void Record(AudioCall call);

    struct Buffer {
        std::string clip;
        float length = 0;
    };
    struct Voice {
        AudioBufferId buffer = 0;
        bool loop = false;
        bool playing = false;
        float pitch = 1, position = 0;
    };
    std::vector<AudioCall> calls_;
    std::vector<Buffer> buffers_;  // id - 1
    std::vector<Voice> voices_;    // id - 1
    std::vector<bool> voiceLive_, bufferLive_;
};

/// The OpenAL back end on the default device; null (after one log line) when there is no device.
std::unique_ptr<AudioBackend> CreateOpenAlBackend();

}  // namespace engine
