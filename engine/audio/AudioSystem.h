#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"

namespace engine {

class AudioClip;
class AudioSource;

/// Owns the audio back end, uploads clips on first use and, in the Audio phase, pushes volume,
/// pitch and mixer changes to the voices and reclaims finished one-shots.
class AudioSystem final : public System {
  public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    void Audio() override;

    AudioBackend& backend() const { return *backend_; }
    /// The back end when it is the null one (tests read its record), else null.
    NullAudioBackend* null() const;

    /// The buffer of a clip, uploaded on first use; 0 for an empty clip.
    AudioBufferId BufferOf(const AudioClip& clip);

    // Used by AudioSource.
    void Register(AudioSource& s);
    void Unregister(AudioSource& s);

  private:
    std::unique_ptr<AudioBackend> backend_;
    std::unordered_map<uint64_t, AudioBufferId> buffers_;  // by clip id
    std::vector<AudioSource*> sources_;
};

/// The back end EngineOptions ask for: null when headless, else OpenAL, falling back to null
/// (after one log line) when no device opens.
std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless);

}  // namespace engine
