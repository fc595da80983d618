#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundRecipe.h"
#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

namespace engine {

/// A sound: 16-bit PCM, interleaved when it has two channels. Loaded from a WAV file or
/// synthesised from a recipe (a JSON file with "type": "AudioClip"):
///
///     {"type": "AudioClip", "sampleRate": 22050, "gain": 0.9, "seed": 3,
///      "layers": [
///        {"kind": "noise", "duration": 0.25, "lowpass": 2500,
///         "envelope": {"attack": 0.002, "decay": 0.08, "sustain": 0.2, "release": 0.1}},
///        {"kind": "tone", "wave": "sine", "frequency": 180, "endFrequency": 60,
///         "start": 0.0, "duration": 0.3, "gain": 0.6}]}
///
/// Layer kinds: "noise" (white, optional one-pole "lowpass"/"highpass" in Hz) and "tone" (wave
/// "sine", "square", "saw" or "triangle"; with "endFrequency" it sweeps, exponentially unless
/// "sweep": "linear"). Every layer has start, duration, gain and an optional ADSR envelope
/// (release ends at the layer's end). Layers are summed, scaled by "gain" and clipped; with
/// "normalize" (a peak level in dBFS, -60 to 0) the sum is scaled so its loudest sample sits at
/// that level instead. The same recipe always gives the same samples.
class AudioClip : public Asset {
  public:
    AudioClip();
    /// Unique for the process (never reused), so back ends can key uploads on it.
    uint64_t id() const { return id_; }

    int sampleRate = 22050;
    int channels = 1;
    std::vector<int16_t> samples;  // frames × channels

    /// Frames (samples per channel).
    size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
    /// Length in seconds.
    float length() const { return sampleRate > 0 ? float(frameCount()) / float(sampleRate) : 0.0f; }

    /// Builds a clip from a recipe; returns an error text naming the JSON path, empty on success.
    static std::string Synthesize(const json& recipe, AudioClip& out);
    /// Reads and checks a recipe (the first half of Synthesize); the same errors.
    static std::string ReadRecipe(const json& recipe, SoundRecipe& out);
    /// Reads a RIFF WAV file (PCM 8/16/24/32-bit or 32-bit float, one or two channels).
    static std::string ReadWav(const std::string& fullPath, AudioClip& out);
    /// Writes the clip as a 16-bit PCM WAV file (tools, listening to recipes).
    std::string WriteWav(const std::string& fullPath) const;
    /// Where the build leaves the samples of the recipe at content path `rel`: under
    /// Assets::bakedRoot(), named with a hash of the recipe, so a changed recipe never finds a
    /// stale file (it is synthesised at load instead).
    static std::string BakedPath(const std::string& rel, const json& recipe);

  private:
    uint64_t id_;
};

}  // namespace engine
