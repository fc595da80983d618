/*
 * Checks which addresses reach the desktop's opener and how a started program receives its
 * arguments. A table of addresses goes through OpenUrl with a recording spawn, and SpawnDetached
 * is then tried with a real program. The remaining tests enter through Application::OpenURL, where
 * the PlatformSystem holds the spawn callback and the list of recorded addresses. Replacing that
 * callback lets a test see the argument list without starting a browser.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/PlatformSystem.h"

namespace engine {
namespace {

struct UrlCase {
    const char* name;
    const char* url;
    bool opens;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of UrlCase.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenAddress : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenAddress, OnlyWebAddressesReachTheBrowserAsOneArgument) {
    std::vector<std::vector<std::string>> spawned;
    // Reports each start as successful, so a false result below comes from the address and not
    // from the spawn.
    auto record = [&spawned](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    };
    const std::string url = GetParam().url;
    EXPECT_EQ(OpenUrl(url, record), GetParam().opens);
    if (GetParam().opens) {
        // ASSERT ends the test here when nothing was spawned, because spawned[0] does not exist in
        // an empty vector.
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", url}));
    } else {
        EXPECT_TRUE(spawned.empty());
    }
}

// The lambda at the end names each test after its case, so case names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenAddress,
    ::testing::Values(
        UrlCase{"Https", "https://example.com/privacy", true},
        UrlCase{"UpperCaseScheme", "HTTP://EXAMPLE.COM", true},
        // Shell characters that an address may hold go through untouched, as data.
        UrlCase{"ShellCharactersAsData", "https://example.com/p?a=1&b=$(reboot);c='x'#!*", true},
        UrlCase{"Escapes", "http://example.com/%20;rm%20-rf", true},
        UrlCase{"File", "file:///etc/passwd", false}, UrlCase{"Javascript", "javascript:alert(1)", false},
        UrlCase{"Ftp", "ftp://example.com", false}, UrlCase{"LeadingDash", "-https://example.com", false},
        UrlCase{"NoHost", "https://", false}, UrlCase{"EmptyHost", "https:///etc/passwd", false},
        UrlCase{"Empty", "", false}, UrlCase{"Space", "https://example.com/a b", false},
        UrlCase{"Backtick", "https://example.com/`id`", false},
        UrlCase{"Quotes", "https://example.com/\"; id; \"", false},
        UrlCase{"Pipe", "https://example.com/|id", false},
        UrlCase{"Newline", "https://example.com/\nid", false},
        UrlCase{"Backslash", "https://example.com/\\x", false},
        UrlCase{"RawNonAscii", "https://ex\xc3\xa4mple.com", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenAddress, TheRealSpawnPassesArgumentsWithoutAShell) {
    // touch makes the one file named exactly by its argument: a shell would have split it or run
    // the commands inside.
    const std::filesystem::path dir = ::testing::TempDir() + "/spawn-" + std::to_string(getpid());
    // The process id in the path keeps runs going on at the same time out of each other's listing.
    std::filesystem::create_directories(dir);
    const std::string name = (dir / "a;b $(id)&c|d`id`>e").string();
    ASSERT_TRUE(SpawnDetached({"touch", name}));
    // The program runs on its own, so the file may appear after the call returns. The wait ends as
    // soon as it exists and gives up after 500 rounds of 10 ms, about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Listing the whole directory also catches extra files, which looking for the one expected
    // name would miss.
    std::vector<std::string> made;
    for (auto& e : std::filesystem::directory_iterator(dir))
        made.push_back(e.path().string());
    EXPECT_EQ(made, std::vector<std::string>{name});
    EXPECT_FALSE(SpawnDetached({"slowfire-no-such-program"}));
    std::filesystem::remove_all(dir);
}

TEST(Application, OpenUrlGoesThroughTheWorldsSpawnWhereProgramsMayStartAndQuitIsRemembered) {
    World world;
    EngineOptions windowed;
    windowed.startsPrograms = true;
    InitEngine(world, windowed);
    std::vector<std::string> args;
    world.GetSystem<PlatformSystem>()->spawn = [&args](const std::vector<std::string>& argv) {
        args = argv;
        return true;
    };
    EXPECT_FALSE(Application::OpenURL("mailto:someone@example.com"));
    EXPECT_TRUE(args.empty());
    EXPECT_TRUE(Application::OpenURL("https://example.com/privacy"));
    EXPECT_EQ(args, (std::vector<std::string>{"xdg-open", "https://example.com/privacy"}));
    // A started address is not recorded as well: openedUrls stays empty when the spawn takes it.
    EXPECT_TRUE(world.GetSystem<PlatformSystem>()->openedUrls.empty());
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
}

TEST(Application, ARunThatStartsNoProgramRecordsTheAddressesItAcceptsAndLogsNothing) {
    for (bool worldless : {false, true}) {
        SCOPED_TRACE(worldless ? "no world: the process-wide platform" : "a world's default options");
        std::vector<std::string> logged;
        Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view m) { logged.emplace_back(m); });
        auto world = worldless ? nullptr : std::make_unique<World>();
        if (world) InitEngine(*world, EngineOptions{});
        // Fetched after the world is set up, so the same call yields that world's platform in one
        // pass and the process-wide one in the other.
        PlatformSystem& p = PlatformSystem::Get();
        bool spawned = false;
        p.spawn = [&spawned](const std::vector<std::string>&) { return spawned = true; };
        // The process-wide platform outlives a test, so leftovers from earlier ones would break
        // the exact comparison below.
        p.openedUrls.clear();
        p.lastUrlOpened.reset();
        EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
        EXPECT_TRUE(Application::OpenURL("https://example.com/privacy"));
        EXPECT_EQ(p.openedUrls, std::vector<std::string>{"https://example.com/privacy"});
        EXPECT_FALSE(spawned);
        // The lambda refers to a local of this pass, and the process-wide platform would keep it
        // after that local is gone.
        p.spawn = SpawnDetached;
        Log::SetSink(std::move(previous));
        EXPECT_EQ(logged, std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace engine
