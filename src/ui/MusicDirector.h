#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Picks the music loop of the world being played and ducks it under slow motion, through the
/// music's own mixer (never the shot sounds' "Pitch" mixer).
class MusicDirector final : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> source;
    std::vector<engine::AudioClip*> worldClips;  // by world index, wrapping around
    float duckedVolume = 0.45f;                  // mixer volume while the game runs slowed
    float duckSpeed = 3;                         // volume change per real second

    static void Describe(engine::Fields<MusicDirector>& f);
    void OnUpdate() override;

  private:
    float volume_ = 1;
};
