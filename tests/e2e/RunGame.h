#pragma once
// Runs the built `slowfire` program (no shell) in a fresh folder of its own and collects what it did.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

/// A fresh folder under the temporary directory, removed with the object.
class TempFolder {
  public:
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "slowfire-e2e-XXXXXX").string();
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

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

/// Starts the game with these arguments without waiting for it; its stdout and stderr land in
/// `folder`, and the default store folder ($XDG_DATA_HOME) is set below it, so nothing reaches the
/// tester's home. Returns the process id, or -1 when it could not be started. `program` is another
/// of the build's programs (a tool) to run instead of the game.
inline pid_t SpawnGame(const fs::path& folder, const std::vector<std::string>& args,
                       const char* program = SLOWFIRE_BINARY) {
    const std::string outPath = (folder / "stdout.txt").string(), errPath = (folder / "stderr.txt").string();
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (auto& a : argv)
        cargs.push_back(a.data());
    cargs.push_back(nullptr);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0].c_str(), &io, nullptr, cargs.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&io);
    return started ? pid : -1;
}

/// Runs the game with these arguments to its end (see SpawnGame) and collects what it did.
inline Outcome RunGame(const fs::path& folder, const std::vector<std::string>& args,
                       const char* program = SLOWFIRE_BINARY) {
    Outcome o;
    const pid_t pid = SpawnGame(folder, args, program);
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    o.out = Slurp(folder / "stdout.txt");
    o.err = Slurp(folder / "stderr.txt");
    return o;
}

}  // namespace e2e
