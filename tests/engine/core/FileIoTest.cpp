#include "engine/core/FileIo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <filesystem>
#include <string>

using namespace engine;

namespace {

// Removes a leftover file of that name, so the returned path starts out missing. The folder is
// created if needed and stays afterwards.
std::string Scratch(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / "slowfire-fileio-test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    std::filesystem::remove(path);
    return path;
}

TEST(FileIo, WritesReplaceAppendsAddAndReadsGiveTheBytesBack) {
    const std::string path = Scratch("bytes.bin");
    // The length is given because a plain C string would end at the NUL after "a".
    const std::string binary("a\0b\r\n\xff", 6);  // no text-mode translation, NULs kept
    // The first text is longer than the second, so leftovers would show if Write did not cut the
    // file.
    ASSERT_TRUE(FileIo::Write(path, "old contents that are longer"));
    ASSERT_TRUE(FileIo::Write(path, binary));
    ASSERT_TRUE(FileIo::Append(path, "tail"));
    std::string text;
    ASSERT_TRUE(FileIo::Read(path, text));
    EXPECT_EQ(text, binary + "tail");
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(FileIo::Read(path, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary + "tail");
}

TEST(FileIo, MissingFilesAndFoldersFailWithoutTouchingTheOutput) {
    std::string text = "kept";
    EXPECT_FALSE(FileIo::Read(Scratch("missing.txt"), text));
    EXPECT_EQ(text, "kept");
    // A folder opens on some systems but cannot be read.
    EXPECT_FALSE(FileIo::Read(std::filesystem::temp_directory_path().string(), text));
    // Scratch has just removed this name, so the parent folder is missing, and Write does not
    // create it.
    EXPECT_FALSE(FileIo::Write(Scratch("no-such-folder") + "/x.txt", "x"));
}

// What is not a regular file is refused at once, by what was opened, for reading and writing
// alike: a FIFO no one writes to would block the open or the read for ever, a device never ends.
TEST(FileIo, AnythingButARegularFileIsAClearErrorAndNeverAWait) {
    const std::string fifo = Scratch("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A FIFO with a reader at its other end opens for writing; it is refused all the same.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string dir = std::filesystem::temp_directory_path().string();
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "is a FIFO, not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
        {dir, "is a directory, not a regular file"},
    };
    for (auto& [path, kind] : cases) {
        std::string text = "kept", error;
        EXPECT_FALSE(FileIo::Read(path, text, &error));
        EXPECT_EQ(error, path + ": " + kind);
        EXPECT_EQ(text, "kept");
        File f = File::Open(path, FileMode::Read);
        EXPECT_FALSE(f);
        EXPECT_TRUE(f.notRegular());
        if (path == dir) continue;  // a folder never opens for writing
        EXPECT_FALSE(FileIo::Append(path, "x", &error));
        EXPECT_EQ(error, path + ": " + kind);
    }
    ::close(reader);
    // What a developer option writes to the null device is dropped, as asked; it is never read.
    EXPECT_TRUE(FileIo::Append("/dev/null", "dropped"));
    std::string nothing;
    EXPECT_FALSE(FileIo::Read("/dev/null", nothing));
    // With no reader, opening a FIFO for writing fails at once instead of waiting for one.
    std::string error;
    EXPECT_FALSE(FileIo::Write(fifo, "x", &error));
    EXPECT_NE(error.find(fifo + ": cannot write the file"), std::string::npos) << error;
    std::filesystem::remove(fifo);
}

TEST(FileIo, ReadsStopOneBytePastTheLimitAndNewFilesNeverTakeAnExistingName) {
    const std::string path = Scratch("limit.bin");
    ASSERT_TRUE(FileIo::Write(path, std::string(100, 'x')));
    std::string text, error;
    EXPECT_TRUE(FileIo::Read(path, text, &error, 100));
    EXPECT_FALSE(FileIo::Read(path, text, &error, 99));
    EXPECT_EQ(error, path + ": is larger than the 99 bytes it may be");
    File f = File::Open(path, FileMode::CreateNew);
    EXPECT_FALSE(f);
    EXPECT_EQ(f.errorNumber(), EEXIST);
    ASSERT_TRUE(FileIo::Read(path, text));
    EXPECT_EQ(text, std::string(100, 'x'));
}

TEST(FileIo, ByteReaderReadsWhatByteWriterWroteAndStopsAtTheEnd) {
    ByteWriter w;
    w.Put(uint32_t(0xDEADBEEF));
    w.Put(-2.5f);
    w.PutBytes("xy", 2);
    ByteReader r(w.bytes());
    uint32_t u = 0;
    float f = 0;
    char two[2] = {};
    ASSERT_TRUE(r.Get(u) && r.Get(f) && r.GetBytes(two, 2));
    EXPECT_EQ(u, 0xDEADBEEFu);
    EXPECT_EQ(f, -2.5f);
    EXPECT_EQ(std::string(two, 2), "xy");
    uint8_t more = 7;
    EXPECT_FALSE(r.Get(more));
    EXPECT_EQ(more, 7);
    // Three bytes are one short of a uint32_t, so Get must refuse rather than give a partial
    // value.
    ByteReader cut(std::string_view(w.bytes()).substr(0, 3));
    EXPECT_FALSE(cut.Get(u));
}

}  // namespace
