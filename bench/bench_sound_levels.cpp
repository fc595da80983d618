// Every sound recipe the game ships: how long it takes to synthesise (start-up work) and how loud
// it is, so the mix can be balanced by numbers. Counters: peak and whole-clip RMS in dBFS, and
// the RMS of its loudest 50 ms (what the ear compares between a click and a music loop).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

using engine::AudioClip;
namespace fs = std::filesystem;

double Db(double v) {
    return v > 0 ? 20.0 * std::log10(v) : -120.0;
}

struct Levels {
    double peak = 0, rms = 0, loudest = 0;
};

Levels Measure(const AudioClip& c) {
    Levels l;
    double sum = 0;
    const size_t n = c.samples.size();
    std::vector<double> sq(n);
    for (size_t i = 0; i < n; ++i) {
        const double x = c.samples[i] / 32767.0;
        l.peak = std::max(l.peak, std::abs(x));
        sq[i] = x * x;
        sum += sq[i];
    }
    l.rms = n ? std::sqrt(sum / double(n)) : 0;
    const size_t w = std::max<size_t>(1, size_t(c.sampleRate) / 20);
    double win = 0;
    for (size_t i = 0; i < n; ++i) {
        win += sq[i];
        if (i >= w) win -= sq[i - w];
        l.loudest = std::max(l.loudest, std::sqrt(std::max(0.0, win) / double(std::min(w, i + 1))));
    }
    return l;
}

void BM_Recipe(benchmark::State& state, const std::string& path) {
    std::ifstream in(path);
    const engine::json recipe = engine::json::parse(in);
    AudioClip clip;
    for (auto _ : state) {
        AudioClip c;
        if (std::string err = AudioClip::Synthesize(recipe, c); !err.empty()) {
            state.SkipWithError(err.c_str());
            return;
        }
        benchmark::DoNotOptimize(c.samples.data());
        clip = std::move(c);
    }
    const Levels l = Measure(clip);
    state.counters["peak_dBFS"] = Db(l.peak);
    state.counters["rms_dBFS"] = Db(l.rms);
    state.counters["loudest50ms_dBFS"] = Db(l.loudest);
    state.counters["seconds"] = clip.length();
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path root = fs::path(SLOWFIRE_CONTENT_DIR) / "sounds";
    std::vector<fs::path> recipes;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().extension() == ".json") {
            std::ifstream in(e.path());
            const engine::json j = engine::json::parse(in, nullptr, false);
            if (j.is_object() && j.value("type", "") == "AudioClip") recipes.push_back(e.path());
        }
    std::sort(recipes.begin(), recipes.end());
    for (const fs::path& p : recipes)
        benchmark::RegisterBenchmark(("Synthesize/" + fs::relative(p, root).string()).c_str(),
                                     [p](benchmark::State& s) { BM_Recipe(s, p.string()); })
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
