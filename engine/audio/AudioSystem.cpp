/*
 * Keeps the list of sources that have played and one uploaded buffer per clip id, all on top of a
 * single back end. Sources add themselves through Register and leave through Unregister, so the
 * raw pointers in sources_ stay valid. The Audio phase advances the back end, then refreshes each
 * source and frees its finished one-shots.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() {
    // Sources may outlive the system during world teardown: release their voices now and make
    // them forget us, then the buffers (OpenAL refuses to delete a buffer a source still holds).
    for (AudioSource* s : sources_) {
        if (s->main_) backend_->DestroyVoice(s->main_);
        for (auto& o : s->oneShots_)
            backend_->DestroyVoice(o.voice);
        s->main_ = 0;
        s->oneShots_.clear();
        // With this null, the source's destructor returns early and does not touch the destroyed
        // system.
        s->system_ = nullptr;
    }
    for (auto& [clip, buffer] : buffers_)
        backend_->DestroyBuffer(buffer);
}

NullAudioBackend* AudioSystem::null() const {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

AudioBufferId AudioSystem::BufferOf(const AudioClip& clip) {
    auto it = buffers_.find(clip.id());
    if (it != buffers_.end()) return it->second;
    AudioBufferId b = backend_->CreateBuffer(clip);
    // A 0 is remembered too, so an empty clip or a failed upload is not tried again on each play.
    buffers_[clip.id()] = b;
    return b;
}

void AudioSystem::Register(AudioSource& s) {
    sources_.push_back(&s);
}

void AudioSystem::Unregister(AudioSource& s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end());
}

void AudioSystem::Audio() {
    // Runs before the sweep, so a one-shot that ends in this step on the null back end is
    // reclaimed in the same pass.
    backend_->Update(Time::unscaledDelta());
    for (AudioSource* s : sources_) {
        s->PushParameters();
        auto& shots = s->oneShots_;
        for (auto it = shots.begin(); it != shots.end();) {
            if (backend_->IsPlaying(it->voice)) {
                ++it;
                continue;
            }
            backend_->DestroyVoice(it->voice);
            it = shots.erase(it);
        }
    }
}

std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless) {
    if (!headless)
        if (auto al = CreateOpenAlBackend()) return al;
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
