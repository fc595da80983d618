/*
 * Checks whole-file reads and writes, and the pair of classes that pack values into bytes and take
 * them out again. The file tests work in a scratch folder under the system's temporary directory.
 * Failure is reported by a false return, and the tests also confirm that the caller's variable
 * keeps its old value.
 */
#include "engine/core/FileIo.h"

#include <gtest/gtest.h>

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
