// A seeded headless run is reproducible: the same input gives the same world, to the bit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "GameTypes.h"
#include "engine/Engine.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "game/AutoplayBot.h"
#include "tests/game/WorldHash.h"

namespace {

// Plays the shipped game with the bot for a number of frames and hashes every live object's
// name and placement, plus the saved record.
uint64_t PlayAndHash(long frames, uint64_t seed) {
    engine::Assets::Clear();  // data assets start from their authored values
    engine::World world;
    engine::EngineOptions options;
    options.seed = seed;
    engine::InitEngine(world, options);
    RegisterGameTypes();
    engine::MemoryStore store;
    world.SetStore(&store);
    EXPECT_EQ(engine::LoadBuildList(world), "");
    EXPECT_EQ(world.LoadSceneNow(world.buildList()[0], 0), "");
    world.AddSystem(std::make_unique<AutoplayBot>(AutoplayBot::Mode::Play));
    world.Run(static_cast<int>(frames));
    const uint64_t h = gametest::HashWorld(world, store);
    world.SetStore(nullptr);
    return h;
}

// The stored hash of the run below. A change of the game's behaviour (code or content) changes
// it: the commit that means to change behaviour updates the file, knowingly. To update it, run
// `SLOWFIRE_UPDATE_GOLDEN=1 ctest --preset dev -R Determinism` and commit the file.
const char* const kGoldenFile = SLOWFIRE_FIXTURES_DIR "/determinism.hash";

std::string Hex(uint64_t h) {
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
    return b;
}

std::string StoredGolden() {
    std::ifstream in(kGoldenFile);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') return line;
    return {};
}

TEST(Determinism, TheSameSeedAndInputGiveTheSameWorldAsTheStoredGolden) {
    // Far enough into the first level for shots, ragdolls and enemy fire to have happened.
    const long frames = 1100;
    const uint64_t a = PlayAndHash(frames, 7);
    const uint64_t b = PlayAndHash(frames, 7);
    EXPECT_EQ(a, b);
    // The hash sees the state: another seed draws other aims and poses.
    EXPECT_NE(a, PlayAndHash(frames, 8));
    engine::Assets::Clear();

    if (const char* update = std::getenv("SLOWFIRE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(kGoldenFile) << "# The determinism test's hash of a seeded autoplay run (tests/game/"
                                      "DeterminismTest.cpp).\n# Update it with SLOWFIRE_UPDATE_GOLDEN=1 "
                                      "ctest --preset dev -R Determinism, in the commit that\n# changes the "
                                      "game's behaviour, and say so in its message.\n"
                                   << Hex(a) << "\n";
        GTEST_SKIP() << "stored " << Hex(a) << " in " << kGoldenFile;
    }
    EXPECT_EQ(Hex(a), StoredGolden())
        << "the run's hash changed: if this commit means to change the game's behaviour, update "
        << kGoldenFile << " (SLOWFIRE_UPDATE_GOLDEN=1 ctest --preset dev -R Determinism) and say so in the "
        << "commit message; if not, this commit changed behaviour by accident";
}

}  // namespace
