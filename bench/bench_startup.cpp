// Start-up as a player sees it: the whole `slowfire` process, from exec until the main menu's
// PLAY button takes a press (--time-to-menu ends the run there), headless and, when DISPLAY is set
// (run under Xvfb on a server), with a window. Each iteration is one process.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the game; returns the milliseconds it printed for the menu, -1 when it failed.
double RunToMenu(const std::vector<std::string>& args, double& wallMs) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        std::string bin = SLOWFIRE_BINARY;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(bin.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    double ms = -1;
    const auto at = text.find("after ");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && at != std::string::npos)
        ms = std::atof(text.c_str() + at + 6);
    return ms;
}

void StartToMenu(benchmark::State& state, const std::vector<std::string>& args) {
    double inside = 0;
    for (auto _ : state) {
        double wall = 0;
        const double ms = RunToMenu(args, wall);
        if (ms < 0) {
            state.SkipWithError("slowfire --time-to-menu failed");
            return;
        }
        inside += ms;
        state.SetIterationTime(wall / 1000);
    }
    state.counters["in_process_ms"] = inside / static_cast<double>(state.iterations());
}

// Wall time from fork to exit (the process ends in the frame the menu first takes a press).
void BM_StartToInteractiveMenuHeadless(benchmark::State& state) {
    StartToMenu(state, {"--headless", "--time-to-menu"});
}
BENCHMARK(BM_StartToInteractiveMenuHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToInteractiveMenuWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb for the windowed figure");
        return;
    }
    // A store of its own: a windowed run would otherwise write the player's.
    StartToMenu(state, {"--time-to-menu", "--store", SLOWFIRE_BENCH_SCRATCH "/startup/store.json"});
}
BENCHMARK(BM_StartToInteractiveMenuWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
