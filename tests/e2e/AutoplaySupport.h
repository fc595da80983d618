#pragma once
// Runs the built game headless on the shipped content and reads what it leaves in its store folder:
// the store file (one JSON object of keys) and the analytics lines beside it.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace autoplay {

namespace fs = std::filesystem;

/// A fresh folder under the temporary directory, removed with the object.
class TempFolder {
  public:
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "slowfire-autoplay-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    fs::path path;
};

inline std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Runs the game (no shell) with these arguments; returns its exit code, its stderr in `err`.
inline int RunGame(const fs::path& folder, const std::vector<std::string>& args, std::string& err) {
    const std::string outPath = (folder / "stdout.txt").string(), errPath = (folder / "stderr.txt").string();
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv{SLOWFIRE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (auto& a : argv)
        cargs.push_back(a.data());
    cargs.push_back(nullptr);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    pid_t pid = 0;
    int code = -1;
    if (posix_spawn(&pid, argv[0].c_str(), &io, nullptr, cargs.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&io);
    err = Slurp(errPath);
    return code;
}

/// `slowfire --headless --autoplay[=mode] --frames n --store folder/store.json`; fails the test
/// when the run does not exit cleanly or logs more than level starts.
inline void Play(const fs::path& folder, const std::string& autoplay, int frames) {
    std::string err;
    const int code = RunGame(folder,
                             {"--headless", autoplay, "--frames", std::to_string(frames), "--store",
                              (folder / "store.json").string()},
                             err);
    ASSERT_EQ(code, 0) << err;
    // The only line the game logs is "Destroy" at each level start; anything else (a sanitizer
    // report, a content error) fails the run.
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line, "Destroy");
}

/// The saved record under "GameData", parsed from its JSON text.
inline nlohmann::json SavedRecord(const fs::path& folder) {
    const nlohmann::json store = nlohmann::json::parse(Slurp(folder / "store.json"), nullptr, false);
    if (!store.is_object() || !store.contains("GameData") || !store["GameData"].is_string()) {
        ADD_FAILURE() << "no GameData in " << Slurp(folder / "store.json");
        return {};
    }
    return nlohmann::json::parse(store["GameData"].get<std::string>(), nullptr, false);
}

/// The analytics events, in order: {"event": name, "params": {...}}.
inline std::vector<nlohmann::json> Events(const fs::path& folder) {
    std::vector<nlohmann::json> out;
    std::istringstream in(Slurp(folder / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

/// The events with this name, in order.
inline std::vector<nlohmann::json> Named(const std::vector<nlohmann::json>& events, const std::string& name) {
    std::vector<nlohmann::json> out;
    for (auto& e : events)
        if (e.is_object() && e.value("event", "") == name) out.push_back(e["params"]);
    return out;
}

/// Whether the saved weapon list marks this weapon unlocked.
inline bool Unlocked(const nlohmann::json& record, const std::string& weapon) {
    for (auto& w : record.value("weaponInfo", nlohmann::json::array()))
        if (w.value("weaponName", "") == weapon) return w.value("isAvalable", false);
    return false;
}

}  // namespace autoplay
