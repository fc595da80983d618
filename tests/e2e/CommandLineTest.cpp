/*
 * Checks what the game promises on its command line: exit codes, the text on stdout and stderr,
 * and which store file a run opens. Most tests start the built game as a child process and judge
 * the returned Outcome; the store-choice test calls the option parser and store opener inside the
 * test process instead. Content-error cases play on an altered copy of the shipped content. Bad
 * command lines are expected to exit with 2, while arguments that parse but don't fit the content,
 * or content that is broken, exit with 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"
#include "e2e/RunGame.h"
#include "engine/platform/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

using e2e::Outcome;

// Runs the built game with these arguments in a folder of its own.
Outcome RunGame(const std::vector<std::string>& args) {
    // The folder object lives only for this call, so a test that reads files after the run holds
    // its own TempFolder and calls e2e::RunGame directly.
    e2e::TempFolder dir;
    return e2e::RunGame(dir.path, args);
}

// Counts newline characters, so an unterminated last line is not counted: "a\nb" gives 1.
int Lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

TEST(CommandLine, HeadlessRunOfTheShippedScenesExitsCleanly) {
    // The two runs also cover both spellings of a value, "--frames 120" and "--frames=120".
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

TEST(CommandLine, TheBattleClockTimesTheBattleFramesOfTheLevelTheBotPlaysAndEndsTheRun) {
    // No --frames is given: the battle clock itself has to end the run.
    Outcome o = RunGame({"--headless", "--autoplay", "--battle-clock"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    long frames = 0;
    double mean = 0, median = 0;
    const size_t at = o.out.find("battle-zone frames: ");
    // Must stop the test here, since the next step adds this offset to a pointer.
    ASSERT_NE(at, std::string::npos) << o.out;
    // sscanf returns how many values it converted, so 3 means the frame count, mean and median
    // were all read. The final " ms" comes after the last conversion and is not verified.
    ASSERT_EQ(std::sscanf(o.out.c_str() + at, "battle-zone frames: %ld, mean %lf ms, median %lf ms", &frames,
                          &mean, &median),
              3)
        << o.out;
    // Clearing the first level's zones takes the bot seconds of fixed 1/60 s frames.
    EXPECT_GT(frames, 60);
    EXPECT_GT(mean, 0);
    EXPECT_GT(median, 0);
}

// One way to spoil the enemy template. The name also becomes the end of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct BrokenTemplate {
    const char* name;
    std::string entry;    // JSON pointer into templates/enemy_body.json: the entry that gets a bad key
    std::string mention;  // part of the error line
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
void PrintTo(const BrokenTemplate& c, std::ostream* os) {
    *os << c.name;
}

class BrokenContentMetDuringPlay : public ::testing::TestWithParam<BrokenTemplate> {};

TEST_P(BrokenContentMetDuringPlay, EndsAHeadlessRunWithTheErrorAndANonZeroExit) {
    e2e::TempFolder dir;
    const fs::path content = dir.path / "content";
    fs::copy(SLOWFIRE_CONTENT_DIR, content, fs::copy_options::recursive);
    // The enemy's body is only copied when an enemy starts, in the first level: the menus load fine.
    const fs::path body = content / "templates/enemy_body.json";
    nlohmann::json doc = nlohmann::json::parse(e2e::Slurp(body));
    // The pointer must name an existing entry: on a non-const document, nlohmann's operator[]
    // creates a missing key rather than failing.
    doc[nlohmann::json::json_pointer(GetParam().entry)]["bogus"] = 1;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(body) << doc.dump();

    // Enough frames to meet an enemy: AutoplayLevelsTest.cpp has level 1 won and level 2 started
    // within 3600.
    Outcome o = e2e::RunGame(dir.path,
                             {"--headless", "--autoplay", "--frames", "4000", "--content", content.string()});
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find("slowfire: templates/enemy_body.json: " + GetParam().mention), std::string::npos)
        << o.err;
    // The right message is not enough: a failed assertion beside it, for instance from code using
    // a partly built body, also fails the test.
    EXPECT_EQ(o.err.find("assertion failed"), std::string::npos) << o.err;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, BrokenContentMetDuringPlay,
    ::testing::Values(
        BrokenTemplate{"TheTemplatesRoot", "/object", "/object/bogus: unknown key 'bogus'"},
        // Built after the weapon mount, which the enemy looks up in its new body.
        BrokenTemplate{"AnEntryDeepInTheBody",
                       "/object/children/0/children/0/children/0/children/2/children/1",
                       "/object/children/0/children/0/children/0/children/2/children/1/bogus: "
                       "unknown key 'bogus'"},
        BrokenTemplate{
            "ATransformDeepInTheBody",
            "/object/children/0/children/0/children/1/children/0/children/0/transform",
            "/object/children/0/children/0/children/1/children/0/children/0/transform/bogus: unknown "
            "transform field 'bogus'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Which store a run plays on: --level, windowed or not, never opens the player's own.
TEST(CommandLine, LevelNeverOpensThePlayersStore) {
    e2e::TempFolder dir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards the pointer
    // only tells whether the variable was set.
    const std::string saved = xdg ? xdg : "";
    ::setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
    const fs::path players = dir.path / "slowfire" / "store.json";
    struct Case {
        std::vector<std::string> args;
        std::string file;  // the store file the run opens; empty: memory
    };
    // Only the plain run may open the player's file. An explicit --store still wins over the
    // in-memory store that --level would get.
    const Case cases[] = {
        {{}, players.string()},
        {{"--headless"}, ""},
        {{"--level", "1:0"}, ""},
        {{"--headless", "--level", "1:0"}, ""},
        {{"--level", "1:0", "--store", (dir.path / "mine.json").string()}, (dir.path / "mine.json").string()},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{"slowfire"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::vector<char*> ptrs;
        // These pointers lead into the strings of argv, which must not grow or change after this
        // loop.
        for (auto& a : argv)
            ptrs.push_back(a.data());
        app::Options o;
        std::string error;
        ASSERT_TRUE(app::ParseOptions(int(ptrs.size()), ptrs.data(), o, error)) << error;
        std::unique_ptr<engine::KeyValueStore> store = app::OpenStore(o);
        // Null for a store that is not file-backed, which then compares as the empty path in the
        // table.
        auto* file = dynamic_cast<engine::FileStore*>(store.get());
        // The argument count identifies the failing case, as the five cases have 1, 2, 3, 4 and 5
        // arguments.
        EXPECT_EQ(file ? file->path() : std::string(), c.file) << argv.size();
        // Closed first, so the folder check below also sees anything that closing leaves behind.
        store.reset();
        if (c.file != players.string()) {
            EXPECT_FALSE(fs::exists(players.parent_path())) << "the player's folder";
        }
        // Clears what the plain run may have created, or the later cases would find the folder and
        // fail. A missing folder is not an error here.
        fs::remove_all(players.parent_path());
    }
    // The environment is shared by the whole test process, and an unset variable differs from an
    // empty one.
    if (xdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// --weapon puts one weapon in hand on top of the made-up record, whatever the loot boxes handed out.
TEST(CommandLine, WeaponPutsTheNamedWeaponInHandAtTheLevel) {
    e2e::TempFolder dir;
    const fs::path store = dir.path / "store.json";
    Outcome o = e2e::RunGame(dir.path, {"--headless", "--level", "0:1", "--weapon", "Heavy LMG", "--frames",
                                        "1", "--store", store.string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // Parsed twice because the store keeps the record as JSON text inside a JSON string.
    const auto record =
        nlohmann::json::parse(nlohmann::json::parse(e2e::Slurp(store))["GameData"].get<std::string>());
    EXPECT_EQ(record["playerInfo"]["currentWeaponName"], "Heavy LMG");
    int unlocked = 0;
    for (const auto& w : record["weaponInfo"])
        unlocked += w["isAvalable"].get<bool>();
    EXPECT_EQ(unlocked, 2) << record.dump();  // the pistol, and the named one

    // Exits with 1, not 2: the line parses, and only the weapon list shows that the name is
    // unknown.
    Outcome bad = RunGame({"--headless", "--level", "0:1", "--weapon", "Bow", "--frames", "1"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("--weapon 'Bow' is not in the weapon list (Pistol, "), std::string::npos)
        << bad.err;
}

struct BadLine {
    std::vector<std::string> args;
    int exitCode;
    std::string mention;  // part of the one error line
};

// Shows an empty argument as "(empty)", so the "--store" case with an empty value stays readable
// in a failure.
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
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(o.err.rfind("slowfire: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.mention), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
}

// The large numbers sit just past a type's range. Cut to 32 bits, 4294967296 would become 0 and
// 4294967297 would become 1, both acceptable values, so a wrap would go unnoticed;
// 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed holds. Excerpts keep 40
// characters, and for an unknown option the two dashes count, which leaves 38 of the letter z.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineErrors,
    ::testing::Values(
        BadLine{{"--bogus"}, 2, "'--bogus'"}, BadLine{{"--headless", "extra"}, 2, "'extra'"},
        BadLine{{"--frames", "abc"}, 2, "'abc'"}, BadLine{{"--frames", "-3"}, 2, "'-3'"},
        BadLine{{"--frames", "12x"}, 2, "'12x'"}, BadLine{{"--headless", "--frames"}, 2, "--frames"},
        BadLine{{"--seed", "x"}, 2, "--seed"}, BadLine{{"--seed=-1"}, 2, "'-1'"},
        BadLine{{"--headless=yes"}, 2, "--headless"}, BadLine{{"--store", ""}, 2, "--store"},
        BadLine{{"--autoplay=fast"}, 2, "'fast'"},
        BadLine{{"--weapon", "Pistol"}, 2, "--weapon needs --level"},
        BadLine{{"--record", "a", "--replay", "b"}, 2, "--record"},
        // Numbers past what the option holds are refused, never wrapped to another value.
        BadLine{{"--level", "4294967296:1"}, 2, "'4294967296:1'"},
        BadLine{{"--level", "0:2147483648"}, 2, "from 0 to 2147483647"},
        BadLine{{"--level", "-1:0"}, 2, "'-1:0'"},
        BadLine{{"--frames", "99999999999999999999"}, 2, "from 0 to 9223372036854775807"},
        BadLine{{"--levels", "4294967297"}, 2, "from 1 to 2147483647"},
        BadLine{{"--seed", "18446744073709551616"}, 2, "'18446744073709551616'"},
        BadLine{{"--screenshots", "d", "--screenshot-every", "0"}, 2, "'0'"},
        BadLine{{"--screenshot-every", "5"}, 2, "needs --screenshots"},
        // A long argument is quoted as a short excerpt.
        BadLine{{"--level", std::string(100000, '7')}, 2, "not '" + std::string(40, '7') + "...'"},
        BadLine{{"--" + std::string(100000, 'z')}, 2, "option '--" + std::string(38, 'z') + "...'"},
        BadLine{{"--headless", "--level", "0:0", "--weapon", std::string(100000, 'w'), "--frames", "1"},
                1,
                "--weapon '" + std::string(40, 'w') + "...' is not in"},
        BadLine{{"--headless", "--screenshots", "d"}, 2, "needs the window"},
        // Bad content is not a usage error, but it is still one line.
        BadLine{{"--headless", "--frames", "1", "--content", "/nonexistent/slowfire"},
                1,
                "/nonexistent/slowfire/build.json"}));

}  // namespace
