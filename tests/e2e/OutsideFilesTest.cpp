// The game as a child process on files that are not what they should be, writes that fail, and a
// second game on the same store: each is one clear line and a non-zero exit for a developer option,
// a dropped line for analytics, and the player's record intact.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "RunGame.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "save/SaveData.h"
#include "save/SaveManager.h"

namespace {

using namespace e2e;

// (Unity builds put this file beside the other end-to-end tests: its helpers have names of their own.)
int LineCount(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// Runs the game under a file-size limit (ulimit -f), which it inherits.
Outcome RunLimited(const fs::path& folder, const std::vector<std::string>& args, rlim_t bytes) {
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited{bytes, before.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limited);
    Outcome o = e2e::RunGame(folder, args);
    ::setrlimit(RLIMIT_FSIZE, &before);
    return o;
}

// What is not a regular file in an option's place: refused at the start, at once.
TEST(OutsideFiles, AFifoAFolderOrADeviceInAnOptionsPlaceIsOneLineAndExitOne) {
    TempFolder dir;
    const std::string fifo = (dir.path / "fifo").string(), folder = (dir.path / "folder").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(folder);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--replay", "/dev/zero"},
         "/dev/zero: cannot read the input recording: is a device, not a regular file"},
        {{"--replay", fifo}, fifo + ": cannot read the input recording: is a FIFO, not a regular file"},
        {{"--replay", folder},
         folder + ": cannot read the input recording: is a directory, not a regular file"},
        {{"--record", fifo},
         fifo + ": cannot write the input recording: cannot write the file (No such device"},
        {{"--record", folder},
         folder + ": cannot write the input recording: cannot write the file (Is a directory)"},
        {{"--result", folder}, "--result: " + folder + ": cannot write the file (Is a directory)"},
        {{"--result", "/dev/zero"}, "--result: /dev/zero: is a device, not a regular file"},
    };
    for (auto& [args, line] : cases) {
        std::vector<std::string> all{"--headless", "--frames", "30"};
        all.insert(all.end(), args.begin(), args.end());
        const auto started = std::chrono::steady_clock::now();
        Outcome o = e2e::RunGame(dir.path, all);
        EXPECT_EQ(o.exitCode, 1) << args[0] << " " << args[1] << ": " << o.err;
        EXPECT_EQ(LineCount(o.err), 1) << o.err;
        EXPECT_NE(o.err.find("slowfire: " + line), std::string::npos) << o.err;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << "it waited";
    }
}

// A file-size limit is a failed write, never a killed game (SIGXFSZ): a recording or a result
// line that cannot be written ends the run with the reason; an analytics line is dropped, once said.
TEST(OutsideFiles, WritesPastAFileSizeLimitFailCleanly) {
    TempFolder dir;
    constexpr rlim_t kLimit = 8192;
    const fs::path rec = dir.path / "run.jsonl";
    Outcome o = RunLimited(dir.path, {"--headless", "--frames", "600", "--record", rec.string()}, kLimit);
    EXPECT_EQ(o.exitCode, 1) << "exit " << o.exitCode << ": " << o.err;
    EXPECT_NE(o.err.find("slowfire: " + rec.string() +
                         ": cannot write the file (File too large); the recording stops at frame"),
              std::string::npos)
        << o.err;
    EXPECT_LE(fs::file_size(rec), kLimit);

    const fs::path result = dir.path / "result.jsonl";
    std::ofstream(result) << std::string(kLimit - 1, ' ') << "\n";
    o = RunLimited(dir.path, {"--headless", "--autoplay", "--result", result.string(), "--levels", "1"},
                   kLimit);
    EXPECT_EQ(o.exitCode, 1) << "exit " << o.exitCode << ": " << o.err;
    EXPECT_NE(
        o.err.find("slowfire: --result: " + result.string() + ": cannot write the file (File too large)"),
        std::string::npos)
        << o.err;

    const fs::path store = dir.path / "data" / "store.json";
    fs::create_directories(store.parent_path());
    std::ofstream(store.parent_path() / "analytics.jsonl") << std::string(kLimit - 1, ' ') << "\n";
    o = RunLimited(dir.path, {"--headless", "--autoplay", "--store", store.string(), "--frames", "2400"},
                   kLimit);
    EXPECT_EQ(o.exitCode, 0) << "exit " << o.exitCode << ": " << o.err;
    EXPECT_EQ(o.err.find("analytics:"), o.err.rfind("analytics:")) << "said once: " << o.err;
    EXPECT_NE(o.err.find("analytics: " + (store.parent_path() / "analytics.jsonl").string() +
                         ": cannot write the file (File too large); events are dropped"),
              std::string::npos)
        << o.err;
    engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::FileStore after(store.string());
    engine::Log::SetSink(quiet);
    EXPECT_GE(after.GetInt("gamesPlayedSaveName"), 1) << "the store saved on";
}

// The window's libraries write files of their own before the game writes any (the sound client's
// shared memory, the shader cache): under a file-size limit they fail too, the game plays on.
TEST(OutsideFiles, AWindowedGameUnderAFileSizeLimitIsNeverKilled) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display server (DISPLAY is unset); scripts/test runs this under Xvfb";
    TempFolder dir;
    const fs::path store = dir.path / "data" / "store.json";
    Outcome o = RunLimited(dir.path, {"--frames", "30", "--store", store.string()}, 8192);
    EXPECT_EQ(o.exitCode, 0) << "exit " << o.exitCode << ": " << o.err;
}

// --level makes up its record from the content with the game's own readers: a weapon file that is
// not a weapon is the content error naming it, not an abort.
TEST(OutsideFiles, ABrokenWeaponFileUnderLevelIsTheContentError) {
    TempFolder dir;
    const fs::path content = dir.path / "content";
    fs::copy(SLOWFIRE_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "data/weapons/rifle.json") << R"({"type":"WeaponData","fields":7})";
    Outcome o = e2e::RunGame(
        dir.path, {"--headless", "--level", "0:1", "--frames", "1", "--content", content.string()});
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_EQ(LineCount(o.err), 1) << o.err;
    EXPECT_NE(o.err.find("data/weapons/rifle.json"), std::string::npos) << o.err;
}

// Two games on one store: the second plays with saving off and says so; after both exit the store
// holds what the first one saved, read without mending, nothing kept aside.
TEST(OutsideFiles, ASecondGameOnTheSameStoreLeavesTheFirstGamesProgressIntact) {
    TempFolder first, second;
    const fs::path store = first.path / "shared" / "store.json";
    fs::create_directories(store.parent_path());
    const pid_t a = SpawnGame(first.path, {"--headless", "--autoplay", "--store", store.string(), "--result",
                                           (first.path / "r.jsonl").string(), "--levels", "2"});
    ASSERT_GT(a, 0);
    for (int i = 0; i < 600 && !fs::exists(store); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(store)) << "the first game saved at its start";
    const pid_t b = SpawnGame(second.path, {"--headless", "--autoplay=idle", "--store", store.string(),
                                            "--result", (second.path / "r.jsonl").string(), "--levels", "1"});
    ASSERT_GT(b, 0);
    int sa = 0, sb = 0;
    ::waitpid(b, &sb, 0);
    ::waitpid(a, &sa, 0);
    EXPECT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0) << Slurp(first.path / "stderr.txt");
    EXPECT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0) << Slurp(second.path / "stderr.txt");
    EXPECT_NE(Slurp(second.path / "stderr.txt")
                  .find("is in use by another running slowfire; playing with saving off"),
              std::string::npos);
    EXPECT_NE(Slurp(second.path / "r.jsonl").find("\"result\":\"lose\""), std::string::npos)
        << "the second played";

    engine::FileStore after(store.string());
    EXPECT_FALSE(after.savingOff());
    SaveData record;
    const SaveData::ReadResult read = SaveData::FromJson(after.GetString(SaveManager::kSaveKey, ""), record);
    EXPECT_TRUE(read.exact()) << read.Summary();
    EXPECT_EQ(record.playerInfo.levelProgress, 2) << "the first game's two wins";
    EXPECT_EQ(after.GetInt("gamesPlayedSaveName"), 2) << "the first game's two starts, not the second's";
    for (auto& e : fs::directory_iterator(store.parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
}

}  // namespace
