/*
 * Puts a key-value store through its paces, in memory and on real files under a throwaway folder.
 * Tests put a healthy, damaged or unusable file in the store's place, open a FileStore on it, then
 * check the values read, the bytes left on disk and the exact number of log lines. An open store
 * holds a lock until it is destroyed, so inner scopes and temporaries decide when the next store
 * may save. Hooks in FileStoreOptions stand in for system calls that are hard to make fail on
 * demand, and forked children cover what would disturb the test process itself.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with non-empty text also
// proves that the file exists.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces what the file held but makes no folders, so callers create the parent first. The stream
// is a temporary, closed at the end of the statement, so the text is on disk before a store opens
// it.
void Spit(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A fresh folder per test and the log lines written meanwhile.
class KeyValueStoreTest : public ::testing::Test {
  protected:
    fs::path dir;
    // The "nested" folder does not exist at first: tests that do not create it also check that the
    // store makes its own folder.
    fs::path file;
    // Lines of every level land here, so a test that expects one line fails on an extra harmless
    // one too.
    std::vector<std::string> logged;
    Log::Sink previous;

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "slowfire-kv-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in the string itself, which is why dir is
        // taken from it only afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "nested" / "store.json";
        // The sink holds a pointer to this fixture, so it must not outlive the test. The text is
        // copied because a string_view does not own it.
        previous = Log::SetSink([this](LogLevel, std::string_view m) { logged.emplace_back(m); });
    }
    void TearDown() override {
        Log::SetSink(std::move(previous));
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        fs::remove_all(dir, ec);
    }
};

// Writes a record into a store, the way the game does.
void WriteRecord(KeyValueStore& s) {
    // Quotes, a newline and a two-byte UTF-8 letter: each must come back unchanged after being
    // escaped into JSON and parsed again.
    s.SetString("name", "Rook \"the\" \xc3\xa9lite\n");
    // An empty string is a value in its own right; the key must still count as present.
    s.SetString("empty", "");
    s.SetInt("gold", 1250);
    s.SetInt("debt", -7);
    s.SetInt("max", INT_MAX);
    s.SetInt("min", INT_MIN);
    s.SetInt("gone", 1);
    s.SetString("gold", "not gold");  // a key changes its kind when set again
    // Back to an integer, so the key goes from number to text to number and ends as 1250.
    s.SetInt("gold", 1250);
    s.DeleteKey("gone");
    s.DeleteKey("never there");
}

// The counterpart of WriteRecord: a change to one needs the matching change in the other. It works
// on any KeyValueStore, so both kinds of store are held to the same answers.
void ExpectRecord(const KeyValueStore& s) {
    EXPECT_EQ(s.GetString("name"), "Rook \"the\" \xc3\xa9lite\n");
    EXPECT_EQ(s.GetString("empty"), "");
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetInt("gold"), 1250);
    EXPECT_EQ(s.GetInt("debt"), -7);
    EXPECT_EQ(s.GetInt("max"), INT_MAX);
    EXPECT_EQ(s.GetInt("min"), INT_MIN);
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_FALSE(s.HasKey("never there"));
    // Asking for the other kind, or a missing key, gives the fallback.
    EXPECT_EQ(s.GetInt("name", -1), -1);
    // Without a fallback the result is an optional, and a key that holds a number gives nullopt
    // rather than the digits as text.
    EXPECT_EQ(s.GetString("gold"), std::nullopt);
    EXPECT_EQ(s.GetString("gone", "fallback"), "fallback");
    EXPECT_EQ(s.GetInt("gone", 42), 42);
}

TEST_F(KeyValueStoreTest, MemoryStoreRoundTrip) {
    MemoryStore s;
    WriteRecord(s);
    ExpectRecord(s);
}

TEST_F(KeyValueStoreTest, FileStoreRoundTripAcrossReopening) {
    {
        FileStore s(file.string());
        // A file that is not there is an ordinary empty store; the check on logged at the end
        // shows that it is not reported.
        EXPECT_FALSE(s.HasKey("gold"));
        WriteRecord(s);
        ExpectRecord(s);
    }
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    // With exceptions turned off, bad JSON gives a discarded value that is not an object, so the
    // next check fails with the file's text instead of throwing.
    auto doc = nlohmann::json::parse(Slurp(file), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << Slurp(file);
    EXPECT_EQ(doc["gold"], 1250);

    FileStore again(file.string());
    ExpectRecord(again);
    EXPECT_EQ(again.folder(), file.parent_path().string());
    EXPECT_EQ(logged, std::vector<std::string>{});
}

struct Corrupt {
    const char* name;
    std::string text;
};

// GoogleTest finds this by argument lookup and prints the name; otherwise it would dump the
// struct's raw bytes.
void PrintTo(const Corrupt& c, std::ostream* os) {
    *os << c.name;
}

class KeyValueStoreCorrupt : public KeyValueStoreTest, public ::testing::WithParamInterface<Corrupt> {};

TEST_P(KeyValueStoreCorrupt, IsMovedAsideWithOneLogLineAndTheStoreStartsEmpty) {
    const std::string text = GetParam().text;
    fs::create_directories(file.parent_path());
    Spit(file, text);
    {
        FileStore s(file.string());
        EXPECT_FALSE(s.HasKey("gold"));
        EXPECT_FALSE(s.HasKey("a"));
        // Asserted, not expected, because the lines below index logged[0].
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(file.string()), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find(".corrupt"), std::string::npos) << logged[0];
        EXPECT_EQ(Slurp(file.string() + ".corrupt"), text);
        // Saving still works after the damage: the bad file has left its place, so this writes a
        // new one there.
        s.SetInt("gold", 3);
    }
    FileStore again(file.string());
    EXPECT_EQ(again.GetInt("gold"), 3);
    EXPECT_EQ(Slurp(file.string() + ".corrupt"), text);  // the bad file is kept as it was
    // Still the one line from the first opening: the second finds a good file and says nothing.
    EXPECT_EQ(logged.size(), 1u);
}

// Valid JSON can still be corrupt: the root must be an object, and its values strings or integers
// that fit an int, so 3000000000 fails against a maximum of 2147483647. The Binary case gives its
// length because the text begins with a zero byte, which would otherwise end it.
INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, KeyValueStoreCorrupt,
    ::testing::Values(Corrupt{"NotJson", "{\"gold\": 12, oops"}, Corrupt{"Empty", ""},
                      Corrupt{"Binary", std::string("\0\x01\xff{", 4)}, Corrupt{"NotAnObject", "[1, 2, 3]"},
                      Corrupt{"FloatValue", "{\"gold\": 1.5}"},
                      Corrupt{"IntOutOfRange", "{\"gold\": 3000000000}"},
                      Corrupt{"NestedValue", "{\"gold\": {\"coins\": 1}}"},
                      // Deep enough to overflow the stack of a recursive copy.
                      Corrupt{"DeepNesting",
                              "{\"gold\":" + std::string(50000, '[') + std::string(50000, ']') + "}"},
                      // Which is the player's? The text is damaged, not chosen from.
                      Corrupt{"RepeatedKey", "{\"gold\":\"{\\\"money\\\":900}\",\"gold\":\"\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, ASecondCorruptFileDoesNotReplaceTheFirst) {
    fs::create_directories(file.parent_path());
    Spit(file, "first bad");
    { FileStore s(file.string()); }
    Spit(file, "second bad");
    { FileStore s(file.string()); }
    std::vector<std::string> kept;
    for (auto& e : fs::directory_iterator(file.parent_path()))
        if (e.path().filename().string().find(".corrupt") != std::string::npos)
            kept.push_back(Slurp(e.path()));
    // Directory order is unspecified, so the copies are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first bad", "second bad"}));
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(KeyValueStoreTest, KeptCopiesTakeANewNumberAndOnlyTheNewestTenStay) {
    fs::create_directories(file.parent_path());
    // Round 0 is kept as .corrupt, round 1 as .corrupt.1, and so on up to .corrupt.11. Twelve
    // copies against a limit of ten means the two oldest go, leaving numbers 2 to 11. A freed name
    // is not used again: in the last round .corrupt is vacant, yet the copy becomes .corrupt.11.
    for (int i = 0; i < 12; ++i) {
        Spit(file, "bad " + std::to_string(i));
        FileStore s(file.string());
    }
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt.1"));
    for (int i = 2; i < 12; ++i)
        EXPECT_EQ(Slurp(file.string() + ".corrupt." + std::to_string(i)), "bad " + std::to_string(i));
    ASSERT_EQ(logged.size(), 12u);
    // The eleventh bad file is the first to exceed the limit, and the removal is told in the same
    // line as the move, which keeps the count at one line per file.
    EXPECT_NE(logged[10].find("removed the oldest copies store.json.corrupt: the newest 10 are kept"),
              std::string::npos)
        << logged[10];
}

TEST_F(KeyValueStoreTest, ABadFileThatCannotBeMovedAsideTurnsSavingOff) {
    fs::create_directories(file.parent_path());
    Spit(file, "bad");
    FileStoreOptions stuck;
    // Fails the way rename does on a read-only file system: -1, with the reason in errno.
    stuck.moveAside = [](const std::string&, const std::string&) {
        errno = EROFS;
        return -1;
    };
    FileStore s(file.string(), stuck);
    EXPECT_TRUE(s.savingOff());
    EXPECT_EQ(s.trouble(), SaveTrouble::Unreadable);
    EXPECT_FALSE(s.SetInt("gold", 1));
    // A save would have destroyed the only copy of the bad file, so the refused SetInt must leave
    // it untouched.
    EXPECT_EQ(Slurp(file), "bad");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("saving off"), std::string::npos) << logged[0];
}

TEST_F(KeyValueStoreTest, AFileOverTheSizeLimitIsKeptAsideUnreadAndNothingThatBigIsWritten) {
    fs::create_directories(file.parent_path());
    FileStoreOptions small;
    small.maxBytes = 64;
    // 8 bytes before the x's, 60 of them and 2 after make 70, just over the limit of 64. The text
    // is valid JSON, so its size is the only thing wrong with it.
    const std::string big = "{\"pad\":\"" + std::string(60, 'x') + "\"}";
    Spit(file, big);
    {
        FileStore s(file.string(), small);
        EXPECT_FALSE(s.savingOff());
        EXPECT_FALSE(s.HasKey("pad"));
        EXPECT_EQ(Slurp(file.string() + ".corrupt"), big);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("larger than a store file can be (64 bytes)"), std::string::npos)
            << logged[0];
        EXPECT_TRUE(s.SetInt("gold", 5));
        // With gold already stored the record would come to 79 bytes, so this save is refused,
        // while the 10 bytes of the one before it fitted.
        EXPECT_FALSE(s.SetString("pad", std::string(60, 'x')));
        EXPECT_EQ(s.trouble(), SaveTrouble::Full);
        EXPECT_EQ(s.GetString("pad"), std::string(60, 'x'));  // the running game keeps its value
    }
    // The refused save left the last good one in place.
    EXPECT_EQ(Slurp(file), "{\"gold\":5}");
    // One line for the file set aside and one for the save that was refused.
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(KeyValueStoreTest, AFailedFsyncFailsTheSaveAndKeepsTheOldFile) {
    {
        FileStore s(file.string());
        s.SetInt("gold", 5);
    }
    const std::string before = Slurp(file);
    FileStoreOptions failing;
    // Stands in for fsync and reports an I/O error. The store above used the real one, so there is
    // a good file to lose.
    failing.sync = [](int) {
        errno = EIO;
        return -1;
    };
    FileStore s(file.string(), failing);
    EXPECT_FALSE(s.SetInt("gold", 6));
    EXPECT_EQ(Slurp(file), before);
    // A save that fails also has to clear away what it wrote.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("fsync failed"), std::string::npos) << logged[0];
}

// Things in the store's place that are not a store file: never read as one, never replaced or
// moved, and the start does not block on them.
struct Unreadable {
    const char* name;
    // Puts the obstacle at or beside the given path; the parent folder is already there.
    std::function<void(const fs::path&)> make;
    // Root ignores permission bits, so a case that relies on them proves nothing when run as root.
    bool needsNonRoot = false;
};

void PrintTo(const Unreadable& u, std::ostream* os) {
    *os << u.name;
}

class KeyValueStoreUnreadable : public KeyValueStoreTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(KeyValueStoreUnreadable, TurnsSavingOffWithOneLogLineAndLeavesItAlone) {
    if (GetParam().needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    fs::create_directories(file.parent_path());
    GetParam().make(file);
    // symlink_status looks at the link itself, so a link that loops still has a type. In the lock
    // file case nothing is at the path, and it has to stay that way: no store file may appear.
    const auto kind = fs::symlink_status(file).type();
    {
        FileStore s(file.string());
        EXPECT_TRUE(s.savingOff());
        EXPECT_EQ(s.trouble(), SaveTrouble::Unreadable);
        EXPECT_FALSE(s.HasKey("gold"));
        EXPECT_FALSE(s.SetInt("gold", 3));
        EXPECT_EQ(s.GetInt("gold"), 3);  // play goes on in memory
    }
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(file.string()), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("saving off"), std::string::npos) << logged[0];
    EXPECT_EQ(fs::symlink_status(file).type(), kind);
    for (auto& e : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
    // Some cases leave nothing here whose permissions can be changed, so a failure is ignored.
    std::error_code ec;
    fs::permissions(file, fs::perms::owner_all, ec);  // so the fixture can clean up
}

// Opening a fifo normally waits for the other end, so a store that did so would hang the test
// rather than fail it. The looping link points to its own name and can be resolved to no file.
INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, KeyValueStoreUnreadable,
    ::testing::Values(
        Unreadable{"Directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        Unreadable{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        Unreadable{"LockFileIsAFifo",
                   [](const fs::path& p) { ASSERT_EQ(::mkfifo((p.string() + ".lock").c_str(), 0644), 0); }},
        Unreadable{"SymlinkLoop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
        Unreadable{"NoPermission",
                   [](const fs::path& p) {
                       // A good record, so the missing permission alone is what makes it unusable.
                       Spit(p, R"({"gold":118})");
                       fs::permissions(p, fs::perms::none);
                   },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, ADeviceIsNeitherReadNorGivenALockFile) {
    // This device gives zero bytes without end, so reading it to the end would not finish.
    FileStore s("/dev/zero");
    EXPECT_TRUE(s.savingOff());
    EXPECT_FALSE(s.SetInt("gold", 1));
    EXPECT_FALSE(fs::exists("/dev/zero.lock"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("is a device"), std::string::npos) << logged[0];
}

// Both stores live in one process, so the lock has to hold between two openings of the file and
// not merely between two processes.
TEST_F(KeyValueStoreTest, OneStoreFileHasOneWriterAtATime) {
    FileStore first(file.string());
    first.SetInt("gold", 5);
    {
        FileStore second(file.string());
        EXPECT_TRUE(second.savingOff());
        // Unlike an unreadable file, one in use is still loaded; only saving is refused.
        EXPECT_EQ(second.trouble(), SaveTrouble::InUse);
        EXPECT_EQ(second.GetInt("gold"), 5);  // it still shows the progress
        EXPECT_FALSE(second.SetInt("gold", 99));
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("in use by another running slowfire"), std::string::npos) << logged[0];
    }
    // The second store has closed by now, and that must not have cost the first its right to save.
    EXPECT_TRUE(first.SetInt("gold", 6));
    EXPECT_EQ(nlohmann::json::parse(Slurp(file))["gold"], 6);
}

TEST_F(KeyValueStoreTest, TheLockDiesWithAKilledProcess) {
    // The child reports through this pipe once its store is open, so the parent does not test the
    // lock too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileStore held(file.string());
        // Sends 'n' if the child itself failed to get the lock, which would make the rest of the
        // test meaningless.
        char c = held.savingOff() ? 'n' : 'y';
        (void)!::write(ready[1], &c, 1);
        // Keeps the store open until the kill. SIGKILL runs no destructors, so the lock has to go
        // with the process and not with the store's own clean-up.
        for (;;)
            ::pause();
    }
    char c = 0;
    // Blocks until the child has written its byte, so the lock is held from here on.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_TRUE(FileStore(file.string()).savingOff());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The child has been waited for, so it is certainly gone and its lock with it.
    FileStore after(file.string());
    EXPECT_FALSE(after.savingOff());
    EXPECT_TRUE(after.SetInt("gold", 1));
}

struct Crash {
    const char* name;
    std::string tmp;  // what a write interrupted by a crash left in the temp file
};

void PrintTo(const Crash& c, std::ostream* os) {
    *os << c.name;
}

class KeyValueStoreCrash : public KeyValueStoreTest, public ::testing::WithParamInterface<Crash> {};

TEST_P(KeyValueStoreCrash, MidWriteKeepsThePreviousRecord) {
    {
        FileStore s(file.string());
        s.SetInt("gold", 5);
        s.SetString("weapon", "bow");
    }
    const std::string before = Slurp(file);
    // The crash: the next write got as far as its temp file and never renamed it.
    Spit(file.string() + ".tmp", GetParam().tmp);

    FileStore s(file.string());
    // The old values must win in every case, even over a temp file that is complete and says 6 and
    // "axe": without the rename that save did not happen.
    EXPECT_EQ(s.GetInt("gold"), 5);
    EXPECT_EQ(s.GetString("weapon"), "bow");
    EXPECT_EQ(Slurp(file), before);
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
    // A leftover temp file is no damage to the store, so it earns no log line.
    EXPECT_EQ(logged, std::vector<std::string>{});
    s.SetInt("gold", 6);
    // s is still open, so this second store may only read, which is enough here. Its complaint
    // about the lock does not matter, as logged was checked earlier.
    EXPECT_EQ(FileStore(file.string()).GetInt("gold"), 6);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, KeyValueStoreCrash,
                         ::testing::Values(Crash{"EmptyTemp", ""}, Crash{"HalfWritten", "{\"gold\":6,\"wea"},
                                           Crash{"WholeButUnrenamed", "{\"gold\":6,\"weapon\":\"axe\"}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, BytesThatAreNotUtf8NeitherThrowNorSpoilTheFile) {
    {
        FileStore s(file.string());
        s.SetInt("gold", 5);
        s.SetString("name", "bad \xff byte");
        EXPECT_EQ(s.GetString("name"), "bad \xff byte");  // the running game keeps its bytes
    }
    FileStore again(file.string());
    EXPECT_EQ(again.GetInt("gold"), 5);
    // The byte 0xff cannot occur in UTF-8. On disk it becomes U+FFFD, the bytes ef bf bd, so the
    // saved text differs from the one in memory.
    EXPECT_EQ(again.GetString("name"), "bad \xef\xbf\xbd byte");
    EXPECT_EQ(logged, std::vector<std::string>{});
}

// A file-size limit (ulimit -f) fails the save like a full disk: the game lives on (SIGXFSZ would
// kill it), the previous file stays, and the save after the limit is lifted goes through.
TEST_F(KeyValueStoreTest, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile) {
    {
        FileStore s(file.string());
        s.SetInt("gold", 5);
    }
    const std::string before = Slurp(file);
    // The limit applies to a whole process, so it is set in a child, where it cannot hamper the
    // test runner's own output.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // A failed expectation in here would be recorded only in the child's copy of GoogleTest, so
    // the outcome travels in the exit status.
    if (child == 0) {
        FileStore s(file.string());
        // Only the soft limit is lowered, because a process may raise that again up to the hard
        // one. The old record takes 10 bytes and fits in 16; one with a hundred x's does not.
        rlimit small{16, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const bool failed = !s.SetString("name", std::string(100, 'x')) &&
                            s.trouble() == SaveTrouble::WriteFailed && Slurp(file) == before;
        rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &lifted);
        // Each save writes the whole record, so setting gold also brings the name that failed
        // before to disk, and the trouble is cleared.
        const bool again = s.SetInt("gold", 6) && s.trouble() == SaveTrouble::None;
        ::_exit(failed && again ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // An unhandled SIGXFSZ would show here as death by a signal instead of an exit.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    FileStore after(file.string());
    EXPECT_EQ(after.GetInt("gold"), 6);
    EXPECT_EQ(after.GetString("name"), std::string(100, 'x'));  // kept in memory, saved once it could be
    for (auto& e : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// Names already beside the store, copies or not, are never taken by a new copy nor touched.
struct Planted {
    const char* name;
    std::vector<std::string> files;  // beside the store, each holding its own name
    std::string newCopy;             // where the bad file must go
};

void PrintTo(const Planted& p, std::ostream* os) {
    *os << p.name;
}

class KeyValueStoreKeptCopies : public KeyValueStoreTest, public ::testing::WithParamInterface<Planted> {};

// Each planted file holds its own name, so overwriting or swapping any of them shows in its
// contents.
TEST_P(KeyValueStoreKeptCopies, ANewCopyNeverTakesANameThatExists) {
    fs::create_directories(file.parent_path());
    for (const std::string& n : GetParam().files)
        Spit(file.parent_path() / n, n);
    Spit(file, "bad");
    FileStore s(file.string());
    EXPECT_FALSE(s.savingOff()) << (logged.empty() ? "" : logged[0]);
    EXPECT_EQ(Slurp(file.parent_path() / GetParam().newCopy), "bad");
    for (const std::string& n : GetParam().files)
        EXPECT_EQ(Slurp(file.parent_path() / n), n);
}

// A new copy takes the highest number plus one, even when plain .corrupt is free, and 2147483647 +
// 1 needs more than an int. After 9223372036854775807 there is no next 64-bit number, so the
// lowest free one is used. Endings such as 007, 1x, -1 or twenty nines do not count as numbers,
// which leaves 1.
INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, KeyValueStoreKeptCopies,
    ::testing::Values(
        Planted{"LastIntNumber", {"store.json.corrupt.2147483647"}, "store.json.corrupt.2147483648"},
        Planted{"LastNumberThereIs",
                {"store.json.corrupt", "store.json.corrupt.9223372036854775807"},
                "store.json.corrupt.1"},
        Planted{"OtherSpellings",
                {"store.json.corrupt", "store.json.corrupt.007", "store.json.corrupt.1x",
                 "store.json.corrupt.-1", "store.json.corrupt.99999999999999999999"},
                "store.json.corrupt.1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The count of level starts only grows: a store set aside keeps it where it can be read.
TEST_F(KeyValueStoreTest, ASetAsideStoreCarriesItsCountsOverWhereTheyCanBeRead) {
    FileStoreOptions o;
    // Names the keys whose integers are to survive when the rest of a bad store is set aside.
    o.carriedCounts = {"gamesPlayedSaveName"};
    // The first two texts parse as JSON and are bad only in GameData, by a repeated key or a
    // fraction, so their counts 7 and 12 carry over. A count stored as text is not an integer, and
    // the last text does not parse, so both of those give the fallback -1.
    const std::pair<std::string, int> cases[] = {
        {R"({"gamesPlayedSaveName":7,"GameData":"{}","GameData":""})", 7},
        {R"({"GameData":1.5,"gamesPlayedSaveName":12})", 12},
        {R"({"gamesPlayedSaveName":"7","GameData":1.5})", -1},
        {R"({"gamesPlayedSaveName":7, oops)", -1},
    };
    fs::create_directories(file.parent_path());
    for (auto& [text, count] : cases) {
        // Overwrites what the round before left; that store is closed, so its lock is free again.
        Spit(file, text);
        FileStore s(file.string(), o);
        EXPECT_FALSE(s.HasKey("GameData")) << text;
        EXPECT_EQ(s.GetInt("gamesPlayedSaveName", -1), count) << text;
    }
}

// A store reached through a link is the file the link leads to: that file is written, kept aside
// and locked, and the link stays a link.
TEST_F(KeyValueStoreTest, AStoreReachedThroughALinkIsWrittenAndLockedWhereTheLinkPoints) {
    const fs::path real = dir / "real" / "data.json";
    const fs::path other = dir / "other";
    fs::create_directories(real.parent_path());
    fs::create_directories(file.parent_path());
    fs::create_directories(other);
    // A relative target is resolved from the folder of the link itself, here other, not from the
    // working directory or the first link.
    fs::create_symlink("../real/data.json", other / "middle.json");  // relative, through a second link
    fs::create_symlink(other / "middle.json", file);
    {
        FileStore s(file.string());
        // The links are followed but the path is not tidied: the ".." stays in.
        EXPECT_EQ(s.realPath(), (other / "../real/data.json").string());
        EXPECT_TRUE(s.SetInt("gold", 5));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(other / "middle.json")));
        EXPECT_EQ(nlohmann::json::parse(Slurp(real))["gold"], 5);
        // The same file by another path finds the same lock.
        FileStore direct(real.string());
        // The lock must therefore belong to the file at the end of the links and not to the name
        // it was opened by.
        EXPECT_TRUE(direct.savingOff());
        EXPECT_EQ(direct.trouble(), SaveTrouble::InUse);
        EXPECT_EQ(direct.GetInt("gold"), 5);
    }
    Spit(real, "bad");
    {
        FileStore s(file.string());
        // The copy lands beside the real file, not beside the link.
        EXPECT_EQ(Slurp(real.string() + ".corrupt"), "bad");
        EXPECT_TRUE(s.SetInt("gold", 6));
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(FileStore(real.string()).GetInt("gold"), 6);
    // A link to a file not there yet: the first save makes the file, not a file over the link.
    fs::remove(file);
    // The target does not exist yet, so the link dangles until the first save.
    fs::create_symlink(dir / "real" / "new.json", file);
    EXPECT_TRUE(FileStore(file.string()).SetInt("gold", 7));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(FileStore((dir / "real" / "new.json").string()).GetInt("gold"), 7);
}

// Each save writes a temp file of its own: whatever another writer leaves under the old shared
// name meanwhile is never what replaces the store.
TEST_F(KeyValueStoreTest, ASaveRenamesOnlyItsOwnTempFile) {
    FileStoreOptions o;
    std::string ours;
    // Runs once the temp file is written and before it is renamed, which is the moment when
    // another writer could interfere.
    o.sync = [&](int fd) {
        Spit(file.string() + ".tmp", "{\"gold\":9");  // another game's half-written file
        // The entry in /proc/self/fd is a link to the open file, which reveals the temp name the
        // store chose.
        ours = fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string();
        return ::fsync(fd);
    };
    FileStore s(file.string(), o);
    ASSERT_TRUE(s.SetInt("gold", 5));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // the rest of the name is left open.
    EXPECT_EQ(ours.rfind("store.json.tmp.", 0), 0u) << ours;
    EXPECT_EQ(Slurp(file), "{\"gold\":5}");
    EXPECT_EQ(Slurp(file.string() + ".tmp"), "{\"gold\":9");
}

TEST(KeyValueStoreDefaultPath, FollowsXdgDataHomeThenHome) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Copied before the first setenv, since changing the environment may invalidate the pointers
    // getenv gave.
    const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
    ::setenv("HOME", "/home/tester", 1);
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(FileStore::DefaultPath(), "/data/xdg/slowfire/store.json");
    ::setenv("XDG_DATA_HOME", "", 1);
    // An empty variable is treated like one that is not set.
    EXPECT_EQ(FileStore::DefaultPath(), "/home/tester/.local/share/slowfire/store.json");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FileStore::DefaultPath(), "/home/tester/.local/share/slowfire/store.json");
    // The variable is unset at this point, so it needs work only if it had a value before; HOME
    // was overwritten and needs both branches.
    if (xdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (home)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

}  // namespace
}  // namespace engine
