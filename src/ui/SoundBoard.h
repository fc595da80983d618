#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The game's one-shot sounds by name (clicks, hits, kills, stings...), played through one
/// source routed to the effects mixer and gated by the settings' sound switch. It lives in the
/// main scene; without it (a level started on its own, tests) everything stays silent.
class SoundBoard final : public engine::Component {
  public:
    struct Entry {
        std::string name;
        engine::AudioClip* clip = nullptr;
        float volume = 1;
        static void Describe(engine::Fields<Entry>& f);
    };

    static engine::Ref<SoundBoard> instance;
    std::vector<Entry> sounds;
    engine::Ref<engine::AudioSource> source;

    static void Describe(engine::Fields<SoundBoard>& f);
    void OnCreate() override;
    void OnDestroy() override;

    /// Plays the named sound once; unknown names and a silenced game play nothing.
    static void Play(const std::string& name, float volumeScale = 1);
    /// The clip of a name, or null.
    engine::AudioClip* Find(const std::string& name, float* volume = nullptr) const;
};
