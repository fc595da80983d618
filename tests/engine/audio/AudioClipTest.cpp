/*
 * Checks that JSON sound recipes and WAV files turn into the expected samples, and that faulty
 * ones come back as an error text or a refusal. Recipes are rendered with Synthesize and judged by
 * peak level, by sign changes or by exact comparison. The SoundRecipe tests send a recipe along a
 * second path, ReadRecipe, Flatten, Unflatten and Render, and require samples identical to the
 * direct ones. The Assets root is shared state, so a test sets it before loading through it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/Assets.h"

namespace engine {
namespace {

// Bounds are sample indices, not frames, and the end is clamped to the clip; an empty range gives
// 0. Widening to int before abs lets -32768 count as 32768 instead of overflowing.
int Peak(const AudioClip& c, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    const size_t end = std::min(to, c.samples.size());
    for (size_t i = from; i < end; ++i)
        peak = std::max(peak, std::abs(int(c.samples[i])));
    return peak;
}

// Zero counts as positive, so a wave that touches 0 and goes back up adds nothing. The end is not
// clamped: it must not exceed the number of samples.
int ZeroCrossings(const AudioClip& c, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
    return n;
}

TEST(AudioClip, RecipeGivesItsLengthIsAudibleAndIsTheSameEveryTime) {
    RegisterEngineTypes();
    Assets::SetRoot(SLOWFIRE_FIXTURES_DIR "/audio");
    std::string error;
    auto* clip = Assets::Load<AudioClip>("shot.json", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->sampleRate, 22050);
    // 0.25 s at 22050 Hz is 5512.5 frames; adding 0.5 before the cast rounds that up to 5513.
    EXPECT_EQ(clip->frameCount(), size_t(0.25 * 22050 + 0.5));  // the longest layer
    EXPECT_GT(Peak(*clip), 8000);
    // Released to silence at the end of every layer.
    EXPECT_LT(Peak(*clip, clip->samples.size() - 20), 400);

    // Rendering straight from the JSON bypasses Assets, so equal samples show that the result
    // depends on the recipe alone and not on an earlier render.
    json doc;
    ASSERT_EQ(ReadJsonFile(SLOWFIRE_FIXTURES_DIR "/audio/shot.json", doc), "");
    AudioClip again, reseeded;
    ASSERT_EQ(AudioClip::Synthesize(doc, again), "");
    EXPECT_EQ(again.samples, clip->samples);
    // Only the seed changes here, so a difference must come from the noise. The fixture therefore
    // needs a noise layer and a seed other than 6.
    doc["seed"] = 6;
    ASSERT_EQ(AudioClip::Synthesize(doc, reseeded), "");
    EXPECT_NE(reseeded.samples, clip->samples);
}

TEST(AudioClip, NormalizePutsThePeakOnItsLevelWhateverTheGain) {
    struct Case {
        double layerGain, normalize;
    };
    // A sum far over full scale would clip with "gain"; a quiet one would stay quiet.
    const Case cases[] = {{6.0, -1.0}, {0.05, -1.0}, {1.0, -12.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layerGain);
        json r = {{"sampleRate", 8000},
                  {"normalize", c.normalize},
                  {"layers",
                   {{{"kind", "tone"}, {"frequency", 200}, {"duration", 0.2}, {"gain", c.layerGain}},
                    {{"kind", "noise"}, {"duration", 0.1}, {"gain", c.layerGain}}}}};
        AudioClip clip;
        ASSERT_EQ(AudioClip::Synthesize(r, clip), "");
        // Decibels become a sample level by 10^(dB/20) * 32767: -1 gives about 29204 and -12 about
        // 8231. The margin of 2 allows for rounding.
        EXPECT_NEAR(Peak(clip), std::pow(10.0, c.normalize / 20.0) * 32767.0, 2.0);
    }
    // A level of +3 dB would put the peak near 46286, beyond what a sample can hold, so the recipe
    // must be refused.
    AudioClip bad;
    EXPECT_NE(AudioClip::Synthesize(
                  json{{"normalize", 3}, {"layers", {{{"kind", "noise"}, {"duration", 0.1}}}}}, bad),
              "");
}

TEST(AudioClip, TonesHaveTheirFrequencyAndSweepsMoveIt) {
    AudioClip tone, sweep;
    json t = {{"sampleRate", 8000}, {"layers", {{{"kind", "tone"}, {"frequency", 440}, {"duration", 1.0}}}}};
    ASSERT_EQ(AudioClip::Synthesize(t, tone), "");
    // A sine changes sign twice a cycle, so 440 Hz over one second gives 880; the margin covers
    // the two ends. 8000 is exactly the clip's length.
    EXPECT_NEAR(ZeroCrossings(tone, 0, 8000), 880, 2);
    json s = {{"sampleRate", 8000},
              {"layers",
               {{{"kind", "tone"},
                 {"wave", "square"},
                 {"frequency", 800},
                 {"endFrequency", 100},
                 {"duration", 1.0}}}}};
    ASSERT_EQ(AudioClip::Synthesize(s, sweep), "");
    // Each window is 0.1 s. Steady tones would give about 160 crossings at 800 Hz and 20 at 100
    // Hz; asking for a factor of 3 leaves room for the pitch moving within the windows.
    EXPECT_GT(ZeroCrossings(sweep, 0, 800), 3 * ZeroCrossings(sweep, 7200, 8000));
}

TEST(AudioClip, BadRecipesNameThePath) {
    struct Case {
        json recipe;
        std::string error;
    };
    const Case cases[] = {
        {json::object(), "layers: expected a non-empty array of layers"},
        {{{"layers", {{{"kind", "drum"}, {"duration", 1}}}}},
         "layers/0/kind: expected \"noise\" or \"tone\""},
        {{{"layers", {{{"kind", "noise"}}}}}, "layers/0/duration: missing"},
        {{{"layers", {{{"kind", "noise"}, {"duration", 1}}, {{"kind", "tone"}, {"duration", 1}}}}},
         "layers/1/frequency: missing"},
        {{{"layers", {{{"kind", "noise"}, {"duration", -1}}}}}, "layers/0/duration: expected a number from"},
        {{{"sampleRate", 10}, {"layers", {{{"kind", "noise"}, {"duration", 1}}}}},
         "sampleRate: expected a number"},
        {{{"layers", {{{"kind", "tone"}, {"frequency", 100}, {"duration", 1}, {"wave", "pulse"}}}}},
         "layers/0/wave: expected sine, square, saw or triangle"},
        {{{"layers", {{{"kind", "noise"}, {"duration", 1}, {"envelope", {{"sustain", 2}}}}}}},
         "layers/0/envelope/sustain: expected a number from 0 to 1"},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        std::string error = AudioClip::Synthesize(c.recipe, clip);
        // rfind with position 0 tests for a prefix, so a row may stop before the limits that the
        // message goes on to print.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.recipe.dump() << " gave: " << error;
    }
}

TEST(AudioClip, WavFilesRoundTripAndBadOnesAreNamed) {
    RegisterEngineTypes();
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::string dir = ::testing::TempDir() + "/wav-" + std::to_string(getpid());
    std::system(("mkdir -p '" + dir + "'").c_str());
    Assets::SetRoot(dir);
    AudioClip stereo;
    stereo.sampleRate = 11025;
    stereo.channels = 2;
    // Four stereo frames, interleaved. Both ends of the 16-bit range are in, so a slip in sign,
    // scale or byte order would show.
    stereo.samples = {0, 1, -1, 32767, -32768, 1234, 42, -42};
    ASSERT_EQ(stereo.WriteWav(dir + "/s.wav"), "");
    std::string error;
    auto* back = Assets::Load<AudioClip>("s.wav", &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->sampleRate, 11025);
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->samples, stereo.samples);

    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load. After the WAVE tag only four bytes follow, too few for a chunk's id and size.
    std::ofstream(dir + "/junk.wav") << "RIFF1234WAVEnope";
    EXPECT_EQ(Assets::Load<AudioClip>("junk.wav", &error), nullptr);
    EXPECT_EQ(error, "junk.wav: no fmt chunk");
    std::remove((dir + "/s.wav").c_str());
    std::remove((dir + "/junk.wav").c_str());
    Assets::SetRoot(SLOWFIRE_FIXTURES_DIR "/audio");
    auto* mixer = Assets::Load<AudioMixer>("mixer.json", &error);
    ASSERT_NE(mixer, nullptr) << error;
    EXPECT_FLOAT_EQ(mixer->Get("Pitch", 0), 1.6f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The web page's worker renders a recipe from the numbers the build listed: the same samples as
// the recipe's JSON gives, and a list no build wrote is refused rather than rendered.
TEST(SoundRecipe, AFlattenedRecipeGivesTheSameSamplesAndABrokenListIsRefused) {
    const json doc = json::parse(R"({"type": "AudioClip", "sampleRate": 16000, "seed": 9, "normalize": -3,
        "layers": [
          {"kind": "noise", "duration": 0.2, "lowpass": 3000, "highpass": 200,
           "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0.3, "release": 0.05}},
          {"kind": "tone", "wave": "saw", "frequency": 300, "endFrequency": 80, "start": 0.05, "duration": 0.3},
          {"kind": "tone", "wave": "triangle", "frequency": 500, "endFrequency": 900, "sweep": "linear",
           "duration": 0.1, "gain": 0.4}]})");
    SoundRecipe recipe;
    ASSERT_EQ(AudioClip::ReadRecipe(doc, recipe), "");
    AudioClip direct;
    ASSERT_EQ(AudioClip::Synthesize(doc, direct), "");
    const std::vector<double> flat = recipe.Flatten();
    SoundRecipe back;
    ASSERT_TRUE(SoundRecipe::Unflatten(flat.data(), flat.size(), back));
    EXPECT_EQ(back.Render(), direct.samples);

    EXPECT_FALSE(SoundRecipe::Unflatten(flat.data(), flat.size() - 1, back)) << "cut short";
    struct Bad {
        const char* what;
        size_t at;  // the number changed
        double value;
    };
    // The list is 8 leading numbers, the last of them the layer count, then 14 a layer. So 8 + 2 =
    // 10 is the first layer's duration and 8 + 14 + 10 = 32 the second layer's wave. With three
    // layers the list has 50 numbers, and a count of 4 would need 64.
    const Bad bad[] = {{"another version", 0, 2},
                       {"a rate out of range", 1, 1e9},
                       {"more layers than listed", 7, 4},
                       {"a layer of no length", 8 + 2, 0},
                       {"no such wave", 8 + 14 + 10, 7}};
    for (const Bad& b : bad) {
        std::vector<double> v = flat;
        v[b.at] = b.value;
        SoundRecipe r;
        EXPECT_FALSE(SoundRecipe::Unflatten(v.data(), v.size(), r)) << b.what;
    }
}

// A world's music track holds far more layers than an effect: the worker takes every recipe the
// JSON reader takes, and refuses what it refuses.
TEST(SoundRecipe, TheWorkerTakesAsManyLayersAsARecipeMayHoldAndNoMore) {
    json doc = {{"type", "AudioClip"}, {"sampleRate", 8000}, {"layers", json::array()}};
    for (int i = 0; i < 150; ++i)
        doc["layers"].push_back(
            {{"kind", "tone"}, {"frequency", 200 + i}, {"start", i * 0.01}, {"duration", 0.05}});
    SoundRecipe recipe;
    ASSERT_EQ(AudioClip::ReadRecipe(doc, recipe), "");
    AudioClip direct;
    ASSERT_EQ(AudioClip::Synthesize(doc, direct), "");
    std::vector<double> flat = recipe.Flatten();
    SoundRecipe back;
    ASSERT_TRUE(SoundRecipe::Unflatten(flat.data(), flat.size(), back));
    EXPECT_EQ(back.Render(), direct.samples);

    // The same list grown to a given number of layers, each of a given length.
    const size_t head = flat.size() - 150 * 14;
    // Repeats the first layer, which starts at 0, and overwrites its duration. The count at index
    // 7 has to match the layers appended, or the list would be refused for that instead of for the
    // limit under test.
    auto grown = [&](size_t layers, double seconds) {
        std::vector<double> v(flat.begin(), flat.begin() + head);
        v[7] = double(layers);
        for (size_t i = 0; i < layers; ++i) {
            v.insert(v.end(), flat.begin() + head, flat.begin() + head + 14);
            v[v.size() - 14 + 2] = seconds;
        }
        return v;
    };
    std::vector<double> most = grown(SoundRecipe::kMaxLayers, 0.01);
    EXPECT_TRUE(SoundRecipe::Unflatten(most.data(), most.size(), back));
    std::vector<double> tooMany = grown(SoundRecipe::kMaxLayers + 1, 0.01);
    EXPECT_FALSE(SoundRecipe::Unflatten(tooMany.data(), tooMany.size(), back)) << "one layer too many";
    // All three copies start at 0 and would sound together for only 50 s, so it is the sum of the
    // durations that is held to a limit.
    std::vector<double> tooLong = grown(3, 50);  // 150 s of layers, each within its own bound
    EXPECT_FALSE(SoundRecipe::Unflatten(tooLong.data(), tooLong.size(), back)) << "too long in all";
}

}  // namespace
}  // namespace engine
