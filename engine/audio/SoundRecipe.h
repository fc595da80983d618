#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A sound recipe as read and checked from its JSON (AudioClip::Synthesize reads it): what making
/// the samples needs and nothing more, so they can be made where no JSON reader is linked (the web
/// page's synthesis worker) from the recipe as a flat list of numbers.
struct SoundRecipe {
    enum class Wave { Sine, Square, Saw, Triangle };
    struct Layer {
        bool noise = true;  // else a tone
        double start = 0, duration = 0, gain = 1;
        double attack = 0, decay = 0, sustain = 1, release = 0;  // the envelope
        double lowpass = 0, highpass = 0;                        // noise, Hz (0: none)
        Wave wave = Wave::Sine;                                  // tone
        double frequency = 0, endFrequency = 0;
        bool linearSweep = false;
    };
    int sampleRate = 22050;
    double gain = 1;
    uint64_t seed = 1;
    double duration = 0;  // 0: as long as its layers
    bool normalized = false;
    double peakDb = -1;
    std::vector<Layer> layers;

    /// Synthesis time grows with layers times their length: a recipe is bounded in both, wherever
    /// it is read (its JSON, or the numbers the web page's worker is given).
    static constexpr size_t kMaxLayers = 256;
    static constexpr double kMaxLayerSeconds = 120;

    /// The samples (mono, 16-bit): the same recipe always gives the same ones.
    std::vector<int16_t> Render() const;
    /// The recipe as numbers, and back; Unflatten is false for a list no Flatten wrote.
    std::vector<double> Flatten() const;
    static bool Unflatten(const double* values, size_t count, SoundRecipe& out);
};

}  // namespace engine
