/*
 * Connects audio to the rest of the engine: the source component, the loaders for clips and
 * mixers, and the system that plays them. Each loader follows the registry's contract of returning
 * an asset, or null with an error that begins with the content path. RegisterAudioTypes serves the
 * whole process, while InstallAudio is called per world.
 */
#include "engine/audio/RegisterAudio.h"

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Assets.h"
#include "engine/content/Types.h"
#include "engine/core/World.h"

namespace engine {

namespace {

std::unique_ptr<Asset> LoadRecipe(const std::string& rel, const std::string&, const json* doc,
                                  std::string& error) {
    if (!doc) {
        error = rel + ": a sound recipe must be JSON";
        return nullptr;
    }
    // The build synthesised it already; without a file for this very recipe it is made here.
    auto baked = std::make_unique<AudioClip>();
    // An empty text means success. Why a baked file could not be read is dropped on purpose, since
    // synthesis below gives the same recipe another chance.
    if (AudioClip::ReadWav(AudioClip::BakedPath(rel, *doc), *baked).empty()) return baked;
    // A fresh clip, so nothing a failed read left in baked carries over.
    auto clip = std::make_unique<AudioClip>();
    error = AudioClip::Synthesize(*doc, *clip);
    if (!error.empty()) {
        error = rel + ": " + error;
        return nullptr;
    }
    return clip;
}

std::unique_ptr<Asset> LoadWav(const std::string& rel, const std::string& full, const json*,
                               std::string& error) {
    auto clip = std::make_unique<AudioClip>();
    error = AudioClip::ReadWav(full, *clip);
    if (!error.empty()) {
        // Swaps the full path for the content path: with rel "sfx/a.wav", "/data/sfx/a.wav: bad"
        // becomes "sfx/a.wav: bad".
        if (error.rfind(full, 0) == 0) error = rel + error.substr(full.size());  // name it as content does
        return nullptr;
    }
    return clip;
}

std::unique_ptr<Asset> LoadMixer(const std::string& rel, const std::string&, const json* doc,
                                 std::string& error) {
    auto mixer = std::make_unique<AudioMixer>();
    error = doc ? AudioMixer::Read(*doc, *mixer) : "a mixer must be JSON";
    if (!error.empty()) {
        error = rel + ": " + error;
        return nullptr;
    }
    return mixer;
}

}  // namespace

// Keys with a dot are matched against a file's extension, the others against the "type" inside a
// JSON file.
void RegisterAudioTypes() {
    Types::RegisterComponent<AudioSource>("AudioSource");
    Assets::RegisterLoader("AudioClip", LoadRecipe);
    Assets::RegisterLoader(".wav", LoadWav);
    Assets::RegisterLoader("AudioMixer", LoadMixer);
}

void InstallAudio(World& world, const EngineOptions& options) {
    // Keeps a system that is already there, along with its back end, voices and registered
    // sources; calling this again has no effect.
    if (world.GetSystem<AudioSystem>()) return;
    world.AddSystem(std::make_unique<AudioSystem>(CreateAudioBackend(options.headless)));
}

}  // namespace engine
