#include <memory>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Assets.h"
#include "engine/content/Types.h"
#include "engine/core/World.h"

namespace engine {

void RegisterAudioTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Types::RegisterComponent<AudioSource>("AudioSource");
    Assets::RegisterLoader("AudioClip",
                           [](const std::string& rel, const std::string&, const json* doc,
                              std::string& error) -> std::unique_ptr<Asset> {
                               auto clip = std::make_unique<AudioClip>();
                               error =
                                   doc ? AudioClip::Synthesize(*doc, *clip) : "a sound recipe must be JSON";
                               if (!error.empty()) {
                                   error = rel + ": " + error;
                                   return nullptr;
                               }
                               return clip;
                           });
    Assets::RegisterLoader(".wav",
                           [](const std::string&, const std::string& full, const json*,
                              std::string& error) -> std::unique_ptr<Asset> {
                               auto clip = std::make_unique<AudioClip>();
                               error = AudioClip::ReadWav(full, *clip);
                               if (!error.empty()) return nullptr;
                               return clip;
                           });
    Assets::RegisterLoader("AudioMixer",
                           [](const std::string& rel, const std::string&, const json* doc,
                              std::string& error) -> std::unique_ptr<Asset> {
                               auto mixer = std::make_unique<AudioMixer>();
                               error = doc ? AudioMixer::Read(*doc, *mixer) : "a mixer must be JSON";
                               if (!error.empty()) {
                                   error = rel + ": " + error;
                                   return nullptr;
                               }
                               return mixer;
                           });
}

void InstallAudio(World& world, const EngineOptions& options) {
    if (world.GetSystem<AudioSystem>()) return;
    world.AddSystem(std::make_unique<AudioSystem>(CreateAudioBackend(options.headless)));
}

}  // namespace engine
