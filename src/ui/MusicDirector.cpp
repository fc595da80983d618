/*
 * Each frame sets the source to the current world's clip, then moves volume_ towards its target
 * and writes it to the source's mixer. The two steps are independent: with no clips or player data
 * the volume still moves.
 */
#include "ui/MusicDirector.h"

#include <algorithm>

#include "engine/content/Types.h"
#include "engine/core/Time.h"
#include "game/GameCore.h"
#include "game/PlayerData.h"
#include "save/PreferencesManager.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(MusicDirector);

void MusicDirector::Describe(Fields<MusicDirector>& f) {
    f.Field("source", &MusicDirector::source);
    f.Field("worldClips", &MusicDirector::worldClips);
    f.Field("duckedVolume", &MusicDirector::duckedVolume);
    f.Field("duckSpeed", &MusicDirector::duckSpeed);
}

void MusicDirector::OnUpdate() {
    if (!source) return;
    if (!worldClips.empty() && GameCore::instance && GameCore::instance->playerData) {
        const int n = static_cast<int>(worldClips.size());
        // The double modulo keeps the index in [0, n) for a negative world too: with n = 4, -1
        // gives -1, then 3, then 3.
        const int w = ((GameCore::instance->playerData->currentWorldFromPool % n) + n) % n;
        AudioClip* want = worldClips[static_cast<size_t>(w)];
        if (want && source->clip != want) {
            const bool playing = source->isPlaying();
            source->clip = want;
            const bool musicOn = !PreferencesManager::instance || PreferencesManager::instance->music.current;
            if (playing && musicOn) source->Play();
        }
    }
    const float target = Time::scale() < 0.99f ? duckedVolume : 1.0f;
    // Real time, as the game's own delta shrinks in slow motion. The 0.1 s cap limits one long
    // frame to a change of 0.3 at speed 3.
    const float step = duckSpeed * std::min(Time::unscaledDelta(), 0.1f);
    volume_ = volume_ < target ? std::min(target, volume_ + step) : std::max(target, volume_ - step);
    if (source->output) source->output->SetFloat("Volume", volume_);
}
