#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
// clang-format off
// Browsers keep a page's audio suspended until a user gesture; Chrome counts a touch's end, a
// click or a key, not a touch's start. Every gesture resumes what is still suspended.
EM_JS(void, slowfire_audio_resume_on_gestures, (), {
    function resume() {
        for (var id in AL.contexts) {
            var c = AL.contexts[id];
            if (c && c.audioCtx && c.audioCtx.state === "suspended") c.audioCtx.resume();
        }
    }
    [ "touchend", "pointerup", "click", "keydown" ].forEach(
        function(type) { document.addEventListener(type, resume, true); });
});
// clang-format on
#endif

namespace engine {

namespace {

/// Voices are OpenAL sources relative to the listener at its position: sound is not positional.
class OpenAlBackend final : public AudioBackend {
  public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    ~OpenAlBackend() override {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    const char* name() const override { return "openal"; }

    AudioBufferId CreateBuffer(const AudioClip& clip) override {
        if (clip.samples.empty()) return 0;
        ALuint b = 0;
        alGetError();
        alGenBuffers(1, &b);
        ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(b, format, clip.samples.data(), ALsizei(clip.samples.size() * sizeof(int16_t)),
                     clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("audio: cannot upload " + clip.path());
            if (b) alDeleteBuffers(1, &b);
            return 0;
        }
        return b;
    }

    void DestroyBuffer(AudioBufferId buffer) override {
        ALuint b = buffer;
        alDeleteBuffers(1, &b);
    }

    AudioVoiceId CreateVoice() override {
        ALuint s = 0;
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: this sound stays silent
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        return s;
    }

    void DestroyVoice(AudioVoiceId voice) override {
        if (!voice) return;
        ALuint s = voice;
        alSourceStop(s);
        alDeleteSources(1, &s);
    }

    void Play(AudioVoiceId voice, AudioBufferId buffer, bool loop) override {
        if (!voice) return;
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, ALint(buffer));
        alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        if (buffer) alSourcePlay(voice);
    }

    void Stop(AudioVoiceId voice) override {
        if (voice) alSourceStop(voice);
    }

    void SetGain(AudioVoiceId voice, float gain) override {
        if (voice) alSourcef(voice, AL_GAIN, std::max(0.0f, gain));
    }

    void SetPitch(AudioVoiceId voice, float pitch) override {
        // OpenAL accepts only positive pitch.
        if (voice) alSourcef(voice, AL_PITCH, std::max(0.01f, pitch));
    }

    bool IsPlaying(AudioVoiceId voice) const override {
        if (!voice) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

  private:
    ALCdevice* device_;
    ALCcontext* context_;
};

// The sound libraries below OpenAL write their own complaints to stderr when there is no device;
// the game's one line says it better. SLOWFIRE_LOG=debug keeps them.
ALCdevice* OpenQuietly() {
#ifdef __EMSCRIPTEN__
    return alcOpenDevice(nullptr);  // the browser's Web Audio says nothing on stderr
#endif
    const char* level = std::getenv("SLOWFIRE_LOG");
    if (level && std::string_view(level) == "debug") return alcOpenDevice(nullptr);
    std::fflush(stderr);
    int saved = ::dup(2), null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) ::dup2(null, 2);
    ALCdevice* device = alcOpenDevice(nullptr);
    std::fflush(stderr);
    if (saved >= 0) {
        ::dup2(saved, 2);
        ::close(saved);
    }
    if (null >= 0) ::close(null);
    return device;
}

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlBackend() {
    ALCdevice* device = OpenQuietly();
    if (!device) {
        Log::Info("audio: no audio device; the game runs silent");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::Info("audio: the audio device would not start; the game runs silent");
        return nullptr;
    }
    alDistanceModel(AL_NONE);
#ifdef __EMSCRIPTEN__
    slowfire_audio_resume_on_gestures();
#endif
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine
