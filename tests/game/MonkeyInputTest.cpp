// Random touches, keys and focus changes over the shipped game, menus and play alike, on fixed
// seeds: nothing crashes (the sanitizers watch), and the store file left at the end is valid. The
// idle bot presses the menus' buttons now and then, so play is reached on every seed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>

#include "GameTestWorld.h"
#include "analytics/GameplayAnalytics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "game/AutoplayBot.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

class MonkeyInput : public flowtest::FlowWorld, public ::testing::WithParamInterface<unsigned> {
  protected:
    MonkeyInput() {
        std::string tmpl = (fs::temp_directory_path() / "slowfire-monkey-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir = tmpl;
    }
    ~MonkeyInput() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// One frame's worth of random input: mostly nothing, sometimes a tap, a drag, a key or a focus change.
void Scramble(std::mt19937& rng, ScriptedInput& in, bool& held) {
    std::uniform_real_distribution<float> x(0, 1080), y(0, 2340), unit(0, 1);
    const float roll = unit(rng);
    if (roll < 0.04f) {
        in.Next().PointerDown(x(rng), y(rng), rng() % 8 == 0 ? 1 : 0);
        held = true;
    } else if (roll < 0.20f && held) {
        in.Next().PointerMove(x(rng), y(rng));
    } else if (roll < 0.25f && held) {
        in.Next().PointerUp(0).PointerUp(1);
        held = false;
    } else if (roll < 0.28f) {
        const Key k = static_cast<Key>(1 + rng() % (kKeyCount - 1));
        if (rng() % 2)
            in.Next().KeyDown(k);
        else
            in.Next().KeyUp(k);
    } else if (roll < 0.285f) {
        InputEvent focus;
        focus.type = InputEvent::Type::Focus;
        focus.button = int(rng() % 2);
        in.Next().Add(focus);
    }
}

TEST_P(MonkeyInput, ThreeThousandFramesOfRandomInputEndWithAValidStore) {
    const std::string path = (dir / "store.json").string();
    {
        FileStore file(path);
        world.SetStore(&file);
        ASSERT_NO_FATAL_FAILURE(UseBuildList());
        ASSERT_EQ(world.LoadSceneNow(world.buildList()[0], 0), "");
        world.AddSystem(std::make_unique<AutoplayBot>(AutoplayBot::Mode::Idle));
        std::mt19937 rng(GetParam());
        ScriptedInput& in = *world.GetSystem<InputSystem>()->scripted();
        bool held = false;
        for (int frame = 0; frame < 3000; ++frame) {
            Scramble(rng, in, held);
            world.Step(kFrame);
        }
        ASSERT_TRUE(GameCore::instance);
        world.SetStore(&store);
    }
    FileStore again(path);
    EXPECT_FALSE(again.savingOff());
    EXPECT_GE(again.GetInt(CustomAnalytics::GameplayAnalytics::gamesPlayedSaveName), 1)
        << "no level was played";
    const std::optional<std::string> text = again.GetString(SaveManager::kSaveKey);
    ASSERT_TRUE(text);
    SaveData record;
    const SaveData::ReadResult read = SaveData::FromJson(*text, record);
    EXPECT_TRUE(read.exact()) << read.Summary();
    const auto& worlds = GameCore::instance->worlds;
    ASSERT_LT(size_t(record.playerInfo.currentWorldFromPool), worlds.size());
    EXPECT_LT(size_t(record.playerInfo.currentLevelInWorld),
              worlds[size_t(record.playerInfo.currentWorldFromPool)].levels.size());
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyInput, ::testing::Values(1u, 2u, 3u));

}  // namespace
