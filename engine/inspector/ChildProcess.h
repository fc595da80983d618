#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A program run in the background (a content generator, the validator) with what it prints kept
/// in a private file; polled, never waited for, so the game keeps running meanwhile. Started with
/// posix_spawnp and an argument list: no shell sees the arguments.
class ChildProcess {
  public:
    /// Starts argv[0] (found on PATH) in `workDir` (empty: this process's); null with error set
    /// when it cannot start.
    static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                               const std::string& workDir, std::string& error);
    /// Ends the program if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// True once it has ended: `code` is its exit status (128 + the signal when a signal ended it)
    /// and `output` what it wrote to stdout and stderr.
    bool Done(int& code, std::string& output);

  private:
    ChildProcess() = default;
    int pid_ = -1;
    std::string outputPath_;
};

/// The last line of a program's output that says something (blank lines skipped).
std::string LastLine(const std::string& output);
/// The first such line.
std::string FirstLine(const std::string& output);

}  // namespace engine
