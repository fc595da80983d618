/*
 * Runs another program in the background and collects its exit code and printed text. Start sends
 * the child's output to a temporary file, so the child never blocks on a full pipe while nobody
 * reads. The caller then polls Done, which delivers the result once and removes the file; the
 * destructor ends and cleans up a child that is still running. FirstLine and LastLine pick a short
 * message out of the text.
 */
#include "engine/inspector/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/FileIo.h"

extern char** environ;

namespace engine {

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv,
                                                  const std::string& workDir, std::string& error) {
    if (argv.empty()) {
        error = "no program to run";
        return nullptr;
    }
    char path[] = "/tmp/slowfire-child-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        error = std::string("cannot make a file for the output of ") + argv[0] + ": " + std::strerror(errno);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both standard output and standard error go to the one file, sharing its write position, so
    // their text is kept in the order written.
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    posix_spawn_file_actions_addclose(&actions, fd);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end in a null pointer. Its entries point into argv's strings, which
    // outlive the call.
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fd);
    if (rc != 0) {
        unlink(path);
        // posix_spawnp returns the error number instead of setting errno.
        error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return nullptr;
    }
    std::unique_ptr<ChildProcess> p(new ChildProcess);
    p->pid_ = pid;
    p->outputPath_ = path;
    return p;
}

// Waits without a time limit after the signal, so destruction lasts until the child has exited.
ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (!outputPath_.empty()) unlink(outputPath_.c_str());
}

// Never blocks. Once the result has been delivered, further calls return true and leave code and
// output untouched.
bool ChildProcess::Done(int& code, std::string& output) {
    if (pid_ <= 0) return true;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return false;
    // Forgets the reaped child, so the destructor cannot signal a process that has since been
    // given the same id.
    pid_ = -1;
    // Follows the shell's convention: exit(3) gives 3, and a child killed by signal 9 gives 128 +
    // 9 = 137. A failed wait counts as 1.
    code = r < 0               ? 1
           : WIFEXITED(status) ? WEXITSTATUS(status)
                               : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    output.clear();
    FileIo::Read(outputPath_, output);
    unlink(outputPath_.c_str());
    outputPath_.clear();
    return true;
}

namespace {
// Keeps the lines that hold more than white space, unchanged: "a\n\nb\n" gives "a" and "b".
std::vector<std::string> SayingLines(const std::string& output) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
}  // namespace

std::string LastLine(const std::string& output) {
    std::vector<std::string> lines = SayingLines(output);
    return lines.empty() ? std::string() : lines.back();
}

std::string FirstLine(const std::string& output) {
    std::vector<std::string> lines = SayingLines(output);
    return lines.empty() ? std::string() : lines.front();
}

}  // namespace engine
