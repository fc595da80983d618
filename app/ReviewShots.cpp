/*
 * Keeps a run's record beside its screenshots and stops two runs from sharing a folder. Prepare is
 * static and stands apart from the object: it makes and checks the folder before anything is
 * written there. The constructor fixes seed, input and requested level from the options; after
 * that Layout, called once a frame, appends to levels_, and Write turns it all into run.json.
 */
#include "app/ReviewShots.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/Options.h"
#include "engine/content/Fields.h"
#include "engine/core/FileIo.h"
#include "game/GameController.h"
#include "game/GameCore.h"

namespace app {

using namespace engine;

namespace {

// Makes each parent in turn, as mkdir creates one level only: "a/b/c" gives "a", "a/b", "a/b/c".
// Starting at 1 keeps a leading slash from yielding an empty part, and at == size stands for the
// last part, which has no slash after it.
bool MakeFolders(const std::string& dir, std::string& error) {
    for (size_t at = 1; at <= dir.size(); ++at) {
        if (at < dir.size() && dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "--screenshots: cannot make " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    // EEXIST also comes back when a plain file has the name, so only this check proves the path is
    // a folder. An empty dir skips the loop and fails here.
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "--screenshots: " + dir + " is not a folder";
        return false;
    }
    return true;
}

// A run's pictures are six digits and ".png".
bool IsFrameName(const char* name) {
    const size_t n = std::strlen(name);
    // Ten characters is the shortest match: six digits and the four of ".png". Longer digit runs
    // count too.
    if (n < 10 || std::strcmp(name + n - 4, ".png") != 0) return false;
    for (size_t i = 0; i + 4 < n; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

std::string Hex(unsigned long long v) {
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", v);
    return s;
}

}  // namespace

std::string ReviewShots::Prepare(const std::string& dir) {
    std::string error;
    if (!MakeFolders(dir, error)) return error;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return "--screenshots: cannot read " + dir + ": " + std::strerror(errno);
    bool used = false;
    while (dirent* e = ::readdir(d))
        used = used || IsFrameName(e->d_name) || std::strcmp(e->d_name, "run.json") == 0;
    ::closedir(d);
    if (used)
        return "--screenshots: " + dir + " already holds a run's pictures: name a new folder or empty it";
    return {};
}

// A recording wins over autoplay when both are set.
std::string ReviewShots::InputOf(const Options& o) {
    if (!o.replay.empty()) {
        std::string bytes;
        FileIo::Read(o.replay, bytes);                  // an unreadable recording fails the run itself
        unsigned long long h = 1469598103934665603ull;  // FNV-1a
        for (unsigned char c : bytes)
            h = (h ^ c) * 1099511628211ull;
        return "replay " + Hex(h);
    }
    if (!o.autoplay.empty()) return o.autoplay == "on" ? "autoplay" : "autoplay=" + o.autoplay;
    return "live";
}

ReviewShots::ReviewShots(const Options& o)
    : dir_(o.screenshots), input_(InputOf(o)), seed_(o.seed), every_(o.screenshotEvery) {
    // A negative startWorld leaves startLevel_ empty, which makes Write fall back to the levels
    // played.
    if (o.startWorld >= 0) startLevel_ = std::to_string(o.startWorld) + ":" + std::to_string(o.startLevel);
}

void ReviewShots::Layout() {
    ++frame_;
    GameController* level = GameController::instance.get();
    const bool started = level && level->startGame;
    // Only the change from not started to started adds an entry: startGame false, true, true over
    // the first three calls gives one level, at frame 2.
    if (started && !inLevel_ && GameCore::instance && GameCore::instance->playerData) {
        const PlayerData& p = *GameCore::instance->playerData;
        levels_.push_back({p.currentWorldFromPool, p.currentLevelInWorld, frame_});
    }
    inLevel_ = started;
}

std::string ReviewShots::Write(long frames) const {
    json levels = json::array();
    for (const Level& l : levels_)
        levels.push_back(
            {{"level", std::to_string(l.world) + ":" + std::to_string(l.level)}, {"frame", l.frame}});
    // The level a run is known by: the one it was asked to start at, else the first one played.
    std::string level = startLevel_;
    if (level.empty()) level = levels_.empty() ? "menu" : levels[0]["level"].get<std::string>();
    json run = {{"seed", seed_},   {"level", level},   {"input", input_},
                {"every", every_}, {"frames", frames}, {"levels", levels}};
    const std::string path = dir_ + "/run.json";
    if (!FileIo::Write(path, run.dump(1) + "\n")) return "--screenshots: cannot write " + path;
    return {};
}

}  // namespace app
