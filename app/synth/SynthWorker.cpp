// The web page's synthesis worker: makes the samples of the sound recipes the build listed
// (flattened, so no JSON reader is linked) off the page's main thread. web/synth-worker.js drives
// it: one recipe in, its samples out, through these calls.
#include <emscripten/emscripten.h>

#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace {

std::vector<double> input;
std::vector<int16_t> output;
int rate = 0;

}  // namespace

extern "C" {

/// Room for a flattened recipe of `count` numbers; the worker copies it there.
EMSCRIPTEN_KEEPALIVE double* slowfire_synth_input(int count) {
    input.assign(static_cast<size_t>(count > 0 ? count : 0), 0.0);
    return input.data();
}

/// Renders the recipe in the input; the sample count, or -1 for a list no build wrote.
EMSCRIPTEN_KEEPALIVE int slowfire_synth_render() {
    engine::SoundRecipe r;
    if (!engine::SoundRecipe::Unflatten(input.data(), input.size(), r)) return -1;
    output = r.Render();
    rate = r.sampleRate;
    return static_cast<int>(output.size());
}

EMSCRIPTEN_KEEPALIVE const int16_t* slowfire_synth_samples() {
    return output.data();
}

EMSCRIPTEN_KEEPALIVE int slowfire_synth_rate() {
    return rate;
}
}
