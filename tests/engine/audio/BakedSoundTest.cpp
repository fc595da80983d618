/*
 * Checks that a sound described by a JSON recipe is read from a prebuilt WAV file while that file
 * matches the recipe, and is synthesized otherwise. The fixture points the asset roots at a
 * scratch folder, where a recipe is written, a bake is planted and the clip is loaded through the
 * asset cache. A separate test walks the shipped content and compares stored samples with new
 * synthesis, so the bakes must exist before it runs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The asset roots outlive a test, so the old values are saved before they are replaced and put
// back in TearDown.
struct BakedSounds : ::testing::Test {
    fs::path dir;
    std::string oldRoot, oldBaked;
    void SetUp() override {
        RegisterEngineTypes();
        oldRoot = Assets::root();
        oldBaked = Assets::bakedRoot();
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = fs::path(::testing::TempDir()) / ("baked_sounds_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "content");
        Assets::SetRoot((dir / "content").string());
        Assets::SetBakedRoot((dir / "baked").string());
        Assets::Clear();
    }
    void TearDown() override {
        Assets::Clear();
        Assets::SetRoot(oldRoot);
        Assets::SetBakedRoot(oldBaked);
        fs::remove_all(dir);
    }
    json Recipe(double gain) const {
        return json{
            {"type", "AudioClip"},
            {"gain", gain},
            {"layers", json::array({json{{"kind", "tone"}, {"frequency", 440}, {"duration", 0.05}}})}};
    }
    void WriteRecipe(const json& r) const { std::ofstream(dir / "content" / "beep.json") << r.dump(1); }
};

// A start reads what the build made for this very recipe; once the recipe changes, the old file
// is passed over and the sound is made from the recipe again.
TEST_F(BakedSounds, TheBuildsFileIsUsedUntilItsRecipeChanges) {
    const json recipe = Recipe(0.5);
    WriteRecipe(recipe);
    AudioClip silence;
    // A hundred zero samples cannot be taken for the 440 Hz tone, so the comparison below tells
    // which source was used.
    silence.samples.assign(100, 0);
    // SetUp creates only the content folder, so the folder for the bake has to be made here.
    fs::create_directories(fs::path(AudioClip::BakedPath("beep.json", recipe)).parent_path());
    ASSERT_EQ(silence.WriteWav(AudioClip::BakedPath("beep.json", recipe)), "");

    auto* baked = Assets::Load<AudioClip>("beep.json");
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->samples, silence.samples) << "the baked file stands in for synthesis";

    // Without this the second Load would hand back the cached clip and never look at the new
    // recipe.
    Assets::Clear();
    const json changed = Recipe(0.9);
    WriteRecipe(changed);
    // The path depends on the recipe's content as well as its name: going from gain 0.5 to 0.9
    // leads to a path where nothing was written.
    EXPECT_NE(AudioClip::BakedPath("beep.json", changed), AudioClip::BakedPath("beep.json", recipe));
    auto* fresh = Assets::Load<AudioClip>("beep.json");
    ASSERT_NE(fresh, nullptr);
    AudioClip expected;
    ASSERT_EQ(AudioClip::Synthesize(changed, expected), "");
    EXPECT_EQ(fresh->samples, expected.samples) << "a stale bake is never read";
}

// What the build baked for the shipped recipes is exactly what synthesis gives today.
TEST(BakedShippedSounds, EveryShippedRecipeHasItsBakedSamples) {
    RegisterEngineTypes();
    int recipes = 0;
    for (const auto& e : fs::recursive_directory_iterator(SLOWFIRE_CONTENT_DIR)) {
        if (e.path().extension() != ".json") continue;
        json doc;
        // ReadJsonFile returns an error text that is empty on success. Other kinds of JSON content
        // are passed over.
        if (!ReadJsonFile(e.path().string(), doc).empty() || doc.value("type", "") != "AudioClip") continue;
        const std::string rel = fs::relative(e.path(), SLOWFIRE_CONTENT_DIR).generic_string();
        AudioClip baked, made;
        ASSERT_EQ(AudioClip::ReadWav(AudioClip::BakedPath(rel, doc), baked), "") << rel << " was not baked";
        ASSERT_EQ(AudioClip::Synthesize(doc, made), "") << rel;
        EXPECT_EQ(baked.samples, made.samples) << rel;
        EXPECT_EQ(baked.sampleRate, made.sampleRate) << rel;
        ++recipes;
    }
    // An empty or wrong folder would otherwise let the loop pass without comparing anything.
    EXPECT_GT(recipes, 0);
}

}  // namespace
}  // namespace engine
