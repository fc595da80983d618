/*
 * Looks up clips by name and plays them on one shared source. OnCreate publishes the board in the
 * static instance and hooks the click sound to the buttons, so callers use the static Play without
 * holding a board.
 */
#include "ui/SoundBoard.h"

#include "engine/content/Types.h"
#include "engine/ui/Button.h"
#include "save/PreferencesManager.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SoundBoard);

Ref<SoundBoard> SoundBoard::instance;

void SoundBoard::Entry::Describe(Fields<Entry>& f) {
    f.Field("name", &Entry::name);
    f.Field("clip", &Entry::clip);
    f.Field("volume", &Entry::volume);
}

void SoundBoard::Describe(Fields<SoundBoard>& f) {
    f.Field("sounds", &SoundBoard::sounds);
    f.Field("source", &SoundBoard::source);
}

void SoundBoard::OnCreate() {
    instance = this;
    Button::SetAnyClickListener([] { Play("click"); });
}

void SoundBoard::OnDestroy() {
    // Only the published board removes the listener; an older board destroyed after a newer one
    // took over leaves the newer one's click sound in place.
    if (instance.get() == this) Button::SetAnyClickListener(nullptr);
}

AudioClip* SoundBoard::Find(const std::string& name, float* volume) const {
    for (const Entry& e : sounds)
        if (e.name == name) {
            if (volume) *volume = e.volume;
            return e.clip;
        }
    return nullptr;
}

void SoundBoard::Play(const std::string& name, float volumeScale) {
    SoundBoard* board = instance.get();
    if (!board || !board->source) return;
    if (!PreferencesManager::instance || !PreferencesManager::instance->sound.current) return;
    float volume = 1;
    // The entry's volume and the caller's scale multiply: 0.5 with a scale of 0.5 plays at 0.25.
    if (AudioClip* clip = board->Find(name, &volume)) board->source->PlayOneShot(clip, volume * volumeScale);
}
