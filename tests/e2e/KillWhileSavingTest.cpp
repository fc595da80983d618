// The game as a child process, killed with SIGKILL at random moments of its saves (seeded): after
// every kill the store opens as it was last written, its record reads without mending, and the
// progress in it never goes back. Every twentieth run first plays until it has won a level, so the
// progress moves while the kills go on.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "RunGame.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "save/SaveData.h"
#include "save/SaveManager.h"

namespace {

using namespace e2e;
using Clock = std::chrono::steady_clock;

struct Progress {
    int levels = 0, money = 0;
};

// Opens the store the way the next start would; fails the test on anything but a valid store.
Progress CheckStore(const fs::path& file, const Progress& before, const std::string& when) {
    engine::FileStore store(file.string());
    EXPECT_FALSE(store.savingOff()) << when;
    for (auto& e : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos)
            << when << ": " << e.path();
    const std::optional<std::string> text = store.GetString(SaveManager::kSaveKey);
    if (!text) {
        EXPECT_EQ(before.levels, 0) << when << ": the record is gone";
        return before;
    }
    SaveData record;
    const SaveData::ReadResult read = SaveData::FromJson(*text, record);
    EXPECT_TRUE(read.exact()) << when << ": " << read.Summary();
    const Progress now{record.playerInfo.levelProgress, record.playerInfo.money};
    EXPECT_GE(now.levels, before.levels) << when << ": progress went back";
    EXPECT_GE(now.money, before.money) << when << ": money went back";
    return now;
}

int LevelsIn(const fs::path& file) {
    SaveData record;
    engine::FileStore peek(file.string());  // the game holds the lock: this one only reads
    if (auto text = peek.GetString(SaveManager::kSaveKey)) SaveData::FromJson(*text, record);
    return record.playerInfo.levelProgress;
}

TEST(KillWhileSaving, AHundredKillsMidSaveNeverLeaveABadStoreNorLoseProgress) {
    TempFolder tmp;
    const fs::path data = tmp.path / "data";
    fs::create_directories(data);
    const fs::path file = data / "store.json";
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, data.c_str(), IN_CREATE | IN_MOVED_TO), 0);

    // The peeks below meet the game's lock and say so; that is expected here.
    engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    std::mt19937 rng(20261224);
    Progress best;
    int midWrite = 0, kills = 0;
    for (int round = 0; round < 100 && !HasFailure(); ++round) {
        const bool playToAWin = round % 20 == 19;
        const int startLevels = best.levels;
        // Which save to strike (counted from the start, or from the first save after a win) and
        // how long after its temp file appeared: fsync and rename take about that long. A start
        // with a record saves four times before its first win (the settings menu's three, the
        // level start's count).
        int target = 1 + int(rng() % 4);
        const auto delay = std::chrono::microseconds(rng() % 4000);
        const pid_t pid = SpawnGame(tmp.path, {"--headless", "--autoplay", "--store", file.string(), "--seed",
                                               std::to_string(round + 1)});
        ASSERT_GT(pid, 0);
        const auto deadline = Clock::now() + std::chrono::seconds(playToAWin ? 300 : 120);
        int saves = 0;
        bool armed = !playToAWin, killed = false;
        while (!killed) {
            pollfd p{watch, POLLIN, 0};
            ::poll(&p, 1, 50);
            alignas(inotify_event) char buf[4096];
            for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
                for (char* at = buf; at < buf + n && !killed;) {
                    auto* e = reinterpret_cast<inotify_event*>(at);
                    at += sizeof(inotify_event) + e->len;
                    const std::string name = e->len ? e->name : "";
                    if (name == "store.json" && !armed && LevelsIn(file) > startLevels) {
                        armed = true;
                        saves = 0;
                    }
                    // Each save writes a temp file of this game's own, store.json.tmp.<pid>.<n>.
                    if (name.rfind("store.json.tmp.", 0) != 0 || !(e->mask & IN_CREATE) || !armed ||
                        ++saves < target)
                        continue;
                    std::this_thread::sleep_for(delay);
                    ::kill(pid, SIGKILL);
                    killed = true;
                }
            }
            int status = 0;
            if (!killed && ::waitpid(pid, &status, WNOHANG) == pid) {
                ADD_FAILURE() << "round " << round << ": the game ended by itself\n"
                              << Slurp(tmp.path / "stderr.txt");
                break;
            }
            if (!killed && Clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ADD_FAILURE() << "round " << round << ": no save to strike in time (saves seen: " << saves
                              << ")";
                break;
            }
        }
        ::waitpid(pid, nullptr, 0);
        if (!killed) break;
        ++kills;
        for (auto& e : fs::directory_iterator(data))
            midWrite += e.path().filename().string().rfind("store.json.tmp.", 0) == 0;
        best = CheckStore(file, best, "after kill " + std::to_string(round));
        if (playToAWin) {
            EXPECT_GT(best.levels, startLevels) << "round " << round << " won a level";
        }
    }
    ::close(watch);
    engine::Log::SetSink(previous);
    EXPECT_EQ(kills, 100);
    std::printf("kills: %d, of them in the middle of a write (temp file left): %d, levels won and kept: %d\n",
                kills, midWrite, best.levels);
}

}  // namespace
