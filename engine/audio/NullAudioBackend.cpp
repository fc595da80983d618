/*
 * Stands in for a sound device: it writes each command as a line of text and simulates how long
 * clips last. Ids are vector index plus one, which leaves 0 to mean none, and slots are never
 * reused, so an id keeps its meaning after its voice or buffer is destroyed. Play starts a voice's
 * clock, Update advances it, and IsPlaying reports the result.
 */
#include <cstdio>
#include <utility>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", double(v));
    return b;
}

}  // namespace

// An empty clip gets 0 and leaves no record. Otherwise the id is the size after the push, so the
// first buffer is 1 and sits at index 0.
AudioBufferId NullAudioBackend::CreateBuffer(const AudioClip& clip) {
    if (clip.samples.empty()) return 0;
    buffers_.push_back({clip.path(), clip.length()});
    bufferLive_.push_back(true);
    AudioBufferId id = AudioBufferId(buffers_.size());
    Record("buffer " + std::to_string(id) + " clip=" + clip.path());
    return id;
}

void NullAudioBackend::DestroyBuffer(AudioBufferId buffer) {
    Record("destroy buffer=" + std::to_string(buffer));
    if (buffer > 0 && buffer <= bufferLive_.size()) bufferLive_[buffer - 1] = false;
}

AudioVoiceId NullAudioBackend::CreateVoice() {
    voices_.push_back({});
    voiceLive_.push_back(true);
    AudioVoiceId id = AudioVoiceId(voices_.size());
    Record("voice " + std::to_string(id));
    return id;
}

void NullAudioBackend::DestroyVoice(AudioVoiceId voice) {
    Record("destroy voice=" + std::to_string(voice));
    if (voice > 0 && voice <= voiceLive_.size()) {
        voiceLive_[voice - 1] = false;
        voices_[voice - 1].playing = false;
    }
}

void NullAudioBackend::Play(AudioVoiceId voice, AudioBufferId buffer, bool loop) {
    std::string clip = buffer > 0 && buffer <= buffers_.size() ? buffers_[buffer - 1].clip : "?";
    Record("play voice=" + std::to_string(voice) + " clip=" + clip + " loop=" + (loop ? "1" : "0"));
    // The call is recorded above even when the voice is unknown or destroyed and nothing starts.
    if (voice == 0 || voice > voices_.size() || !voiceLive_[voice - 1]) return;
    Voice& v = voices_[voice - 1];
    v.buffer = buffer;
    v.loop = loop;
    v.position = 0;
    // True only for a live buffer with a valid id; Update relies on this when it indexes buffers_
    // without a check.
    v.playing = buffer > 0 && buffer <= buffers_.size() && bufferLive_[buffer - 1];
}

void NullAudioBackend::Stop(AudioVoiceId voice) {
    Record("stop voice=" + std::to_string(voice));
    if (voice > 0 && voice <= voices_.size()) voices_[voice - 1].playing = false;
}

void NullAudioBackend::SetGain(AudioVoiceId voice, float gain) {
    Record("gain voice=" + std::to_string(voice) + " value=" + Num(gain));
}

void NullAudioBackend::SetPitch(AudioVoiceId voice, float pitch) {
    Record("pitch voice=" + std::to_string(voice) + " value=" + Num(pitch));
    if (voice > 0 && voice <= voices_.size()) voices_[voice - 1].pitch = pitch;
}

bool NullAudioBackend::IsPlaying(AudioVoiceId voice) const {
    return voice > 0 && voice <= voices_.size() && voices_[voice - 1].playing;
}

// Position counts seconds of clip, so pitch shortens playback: a 1 s clip at pitch 2 ends after
// 0.5 s of updates. A looping voice plays until it is stopped or destroyed.
void NullAudioBackend::Update(float unscaledDt) {
    for (Voice& v : voices_) {
        if (!v.playing || v.loop) continue;
        v.position += unscaledDt * v.pitch;
        if (v.position >= buffers_[v.buffer - 1].length) v.playing = false;
    }
}

// The list never exceeds 2 * kKeptCalls entries, and the newest kKeptCalls survive each trim.
void NullAudioBackend::Record(AudioCall call) {
    // Dropping the older half at once keeps the cost per call constant.
    if (calls_.size() >= 2 * kKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kKeptCalls);
    calls_.push_back(std::move(call));
}

// Gives copies in call order, from the calls still kept. An empty prefix matches them all.
std::vector<AudioCall> NullAudioBackend::CallsStartingWith(const std::string& prefix) const {
    std::vector<AudioCall> out;
    for (auto& c : calls_)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

}  // namespace engine
