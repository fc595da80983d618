/*
 * Turns a sound recipe into 16-bit mono samples, and packs it into or reads it from a flat list of
 * numbers. Render adds the layers one after another into a buffer of doubles, which may pass full
 * scale while summing, and scales, clips and rounds once at the end. A layer's samples depend only
 * on its fields, the sample rate and a seed derived from its index. Flatten and Unflatten share
 * one layout, so a new field has to go into both at the same position.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Our own generator: the standard distributions differ between libraries, and a recipe must give
// the same samples everywhere.
struct SplitMix {
    uint64_t s;
    uint64_t Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and maps them to -1 up to but not
    // including 1.
    double Signed() { return double(Next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }
};

// A zero attack or decay skips its branch, so neither is divided by. Release multiplies the level
// reached, so the end fades even when it overlaps the decay. With attack 0.1, decay 0.1 and
// sustain 0.5, t = 0.15 gives 1 - 0.5 * 0.05 / 0.1 = 0.75.
double Envelope(const SoundRecipe::Layer& l, double t) {
    double e;
    if (t < l.attack)
        e = t / l.attack;
    else if (t < l.attack + l.decay)
        e = 1.0 - (1.0 - l.sustain) * (t - l.attack) / l.decay;
    else
        e = l.sustain;
    double left = l.duration - t;
    if (l.release > 0 && left < l.release) e *= std::max(0.0, left / l.release);
    return e;
}

// Expects phase in cycles, from 0 up to 1. The triangle runs from -1 at phase 0 to 1 at 0.5 and
// back.
double Wave(SoundRecipe::Wave wave, double phase) {
    switch (wave) {
        case SoundRecipe::Wave::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case SoundRecipe::Wave::Saw:
            return 2.0 * phase - 1.0;
        case SoundRecipe::Wave::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case SoundRecipe::Wave::Sine:
            break;
    }
    return std::sin(kTwoPi * phase);
}

void AddLayer(const SoundRecipe::Layer& l, int rate, uint64_t seed, std::vector<double>& mix) {
    size_t first = size_t(std::lround(l.start * rate)), count = size_t(std::lround(l.duration * rate));
    if (mix.size() < first + count) mix.resize(first + count, 0.0);
    if (l.noise) {
        // A coefficient of 1 makes the low-pass follow its input exactly, which is how 0 Hz means
        // no filter.
        auto coef = [rate](double hz) { return hz > 0 ? 1.0 - std::exp(-kTwoPi * hz / rate) : 1.0; };
        double lpA = coef(l.lowpass), hpA = coef(l.highpass), lp = 0, hp = 0;
        SplitMix rng{seed};
        for (size_t i = 0; i < count; ++i) {
            double x = rng.Signed();
            lp += lpA * (x - lp);
            x = lp;
            // The high-pass subtracts a low-passed copy. Without this test, the coefficient of 1
            // for 0 Hz would subtract the whole signal and leave silence.
            if (l.highpass > 0) {
                hp += hpA * (x - hp);
                x -= hp;
            }
            mix[first + i] += l.gain * Envelope(l, double(i) / rate) * x;
        }
        return;
    }
    const double f0 = l.frequency, f1 = l.endFrequency;
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        double u = double(i) / double(count);
        // The exponential sweep covers equal ratios in equal times: from 180 to 60 Hz it passes
        // about 104 Hz halfway, where a linear one passes 120.
        double f = l.linearSweep ? f0 + (f1 - f0) * u : f0 * std::pow(f1 / f0, u);
        mix[first + i] += l.gain * Envelope(l, double(i) / rate) * Wave(l.wave, phase);
        // Phase is accumulated rather than computed from time, so a changing frequency causes no
        // jumps; dropping whole cycles keeps it in the range Wave expects.
        phase += f / rate;
        phase -= std::floor(phase);
    }
}

// Unflatten refuses a list with another version, so this number must change whenever the layout
// does.
constexpr double kFlatVersion = 1;
constexpr size_t kHead = 8, kPerLayer = 14;

}  // namespace

std::vector<int16_t> SoundRecipe::Render() const {
    std::vector<double> mix;
    // The index goes into the seed so that noise layers of one recipe differ: seed 3 gives 23757
    // for the first and 23758 for the second.
    for (size_t i = 0; i < layers.size(); ++i)
        AddLayer(layers[i], sampleRate, seed * 7919 + i, mix);
    // A set duration cuts longer layers off or pads with silence, before the peak is measured.
    if (duration > 0) mix.resize(size_t(std::lround(duration * sampleRate)), 0.0);
    double scale = gain;
    if (normalized) {
        // The loudest sample lands on the given level instead of "gain": nothing clips, and every
        // recipe starts from the same headroom for the mix.
        double peak = 0;
        for (double v : mix)
            peak = std::max(peak, std::abs(v));
        // At -6 dB the target is about 0.501, so a peak of 2 gives a scale of about 0.25. A silent
        // mix has no peak to divide by and keeps 1.
        scale = peak > 0 ? std::pow(10.0, peakDb / 20.0) / peak : 1.0;
    }
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(mix[i] * scale, -1.0, 1.0) * 32767.0));
    return out;
}

std::vector<double> SoundRecipe::Flatten() const {
    std::vector<double> v = {kFlatVersion, double(sampleRate), gain,   double(seed),
                             duration,     double(normalized), peakDb, double(layers.size())};
    for (const Layer& l : layers)
        v.insert(v.end(), {double(l.noise), l.start, l.duration, l.gain, l.attack, l.decay, l.sustain,
                           l.release, l.lowpass, l.highpass, double(static_cast<int>(l.wave)), l.frequency,
                           l.endFrequency, double(l.linearSweep)});
    return v;
}

// A refused header leaves out untouched, but a refusal further on leaves it partly filled, so use
// it only after true. The range tests are written as negations so that NaN fails them too.
bool SoundRecipe::Unflatten(const double* v, size_t n, SoundRecipe& out) {
    // The layer count is checked before it is converted and used for the exact length: two layers
    // need 8 + 2 * 14 = 36 numbers.
    if (n < kHead || v[0] != kFlatVersion || !(v[7] >= 0 && v[7] <= double(kMaxLayers)) ||
        n != kHead + size_t(v[7]) * kPerLayer)
        return false;
    if (!(v[1] >= 8000 && v[1] <= 96000) || !(v[3] >= 0 && v[3] <= 4294967295.0)) return false;
    out = {};
    out.sampleRate = int(v[1]);
    out.gain = v[2];
    out.seed = uint64_t(v[3]);
    out.duration = v[4];
    out.normalized = v[5] != 0;
    out.peakDb = v[6];
    double layerSeconds = 0;
    for (size_t i = 0; i < size_t(v[7]); ++i) {
        const double* p = v + kHead + i * kPerLayer;
        Layer l;
        l.noise = p[0] != 0;
        l.start = p[1];
        l.duration = p[2];
        l.gain = p[3];
        l.attack = p[4];
        l.decay = p[5];
        l.sustain = p[6];
        l.release = p[7];
        l.lowpass = p[8];
        l.highpass = p[9];
        // The range matches the four values of Wave, whose order is therefore part of the layout.
        if (!(p[10] >= 0 && p[10] <= 3)) return false;
        l.wave = static_cast<Wave>(int(p[10]));
        l.frequency = p[11];
        l.endFrequency = p[12];
        l.linearSweep = p[13] != 0;
        // Bounded as the JSON reader bounds them: the worker renders what the page gives it.
        if (!(l.start >= 0 && l.start <= 60 && l.duration > 0 && l.duration <= 60)) return false;
        if ((layerSeconds += l.duration) > kMaxLayerSeconds) return false;
        out.layers.push_back(l);
    }
    return out.duration >= 0 && out.duration <= 60;
}

}  // namespace engine
