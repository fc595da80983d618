#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the built game with these arguments (no shell), collecting its exit code and output.
Outcome RunGame(const std::vector<std::string>& args) {
    std::string tmpl = (fs::temp_directory_path() / "slowfire-e2e-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return {};
    const fs::path dir = tmpl;
    const std::string outPath = (dir / "out").string(), errPath = (dir / "err").string();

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
    // Keep any store the run might make out of the tester's home.
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    pid_t pid = 0;
    Outcome o;
    if (posix_spawn(&pid, argv[0].c_str(), &io, nullptr, cargs.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&io);
    o.out = Slurp(outPath);
    o.err = Slurp(errPath);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return o;
}

int Lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

TEST(CommandLine, HeadlessRunOfTheShippedScenesExitsCleanly) {
    for (const auto& args : {std::vector<std::string>{"--headless", "--frames", "120"},
                             std::vector<std::string>{"--headless", "--frames=120", "--seed", "7"}}) {
        Outcome o = RunGame(args);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err, "");
    }
}

TEST(CommandLine, HelpAndVersion) {
    Outcome help = RunGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    for (const char* option :
         {"usage: slowfire", "--headless", "--frames N", "--seed N", "--store PATH", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    Outcome version = RunGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("slowfire ") + SLOWFIRE_VERSION + "\n");
    EXPECT_EQ(version.err, "");
}

struct BadLine {
    std::vector<std::string> args;
    int exitCode;
    std::string mention;  // part of the one error line
};

void PrintTo(const BadLine& c, std::ostream* os) {
    for (size_t i = 0; i < c.args.size(); ++i)
        *os << (i ? " " : "") << (c.args[i].empty() ? "(empty)" : c.args[i]);
}

class CommandLineErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(CommandLineErrors, AreOneLineOnStderrAndANonZeroExit) {
    const BadLine c = GetParam();
    Outcome o = RunGame(c.args);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
    EXPECT_EQ(Lines(o.err), 1) << o.err;
    EXPECT_EQ(o.err.rfind("slowfire: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.mention), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineErrors,
    ::testing::Values(BadLine{{"--bogus"}, 2, "'--bogus'"}, BadLine{{"--headless", "extra"}, 2, "'extra'"},
                      BadLine{{"--frames", "abc"}, 2, "'abc'"}, BadLine{{"--frames", "-3"}, 2, "'-3'"},
                      BadLine{{"--frames", "12x"}, 2, "'12x'"},
                      BadLine{{"--headless", "--frames"}, 2, "--frames"},
                      BadLine{{"--seed", "x"}, 2, "--seed"}, BadLine{{"--seed=-1"}, 2, "'-1'"},
                      BadLine{{"--headless=yes"}, 2, "--headless"}, BadLine{{"--store", ""}, 2, "--store"},
                      BadLine{{"--autoplay=fast"}, 2, "'fast'"},
                      BadLine{{"--record", "a", "--replay", "b"}, 2, "--record"},
                      // Bad content is not a usage error, but it is still one line.
                      BadLine{{"--headless", "--frames", "1", "--content", "/nonexistent/slowfire"},
                              1,
                              "/nonexistent/slowfire/build.json"}));

}  // namespace
