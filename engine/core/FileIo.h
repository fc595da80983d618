#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How File::Open opens a path.
enum class FileMode {
    Read,       ///< an existing file, read only
    Write,      ///< created, or emptied first
    Append,     ///< created when missing; every write lands at the end
    CreateNew,  ///< created here and now: a name that exists fails (errno EEXIST), whatever it is
    Update,     ///< read and write, created when missing, never emptied (lock files)
};

/// One open file. Every file the engine, the game, the validator or a developer option opens is
/// opened through File::Open, so none of them can hang on a FIFO or a device in a file's place:
/// the open does not block, and the opened descriptor (not the name, which could change between
/// a check and the open) must be a regular file; only for writing, the null device is taken too
/// (what is written there is dropped on purpose). Closes itself.
class File {
  public:
    /// Opens path. On failure the File is empty, error() is one line naming the path, and
    /// errorNumber() is the open's errno (0 when what opened is not a regular file). A process
    /// that opens a file for writing ignores SIGXFSZ from then on, so a file-size limit is a
    /// failed write (EFBIG) like a full disk, never a killed process.
    static File Open(const std::string& path, FileMode mode, unsigned permissions = 0644);

    File() = default;
    File(File&& o) noexcept;
    File& operator=(File&& o) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    explicit operator bool() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    /// One line that names the path and says what went wrong, empty when nothing did.
    std::string error() const { return what_.empty() ? std::string() : path_ + ": " + what_; }
    /// error() without the path.
    const std::string& what() const { return what_; }
    int errorNumber() const { return errno_; }
    /// Nothing was at the path (the open's errno was ENOENT).
    bool missing() const;
    /// Something other than a regular file was there (a folder, a FIFO, a device, a socket).
    bool notRegular() const { return fd_ < 0 && notRegular_; }

    /// Reads to the end into out (replacing it). False with error() set on a read error, or when
    /// the file holds more than maxBytes (then tooBig() is set and at most maxBytes + 1 were read).
    bool ReadAll(std::string& out, size_t maxBytes = size_t(-1));
    bool tooBig() const { return tooBig_; }
    /// Writes every byte, going on after short writes; false with error() set and errno kept.
    bool WriteAll(std::string_view bytes);
    /// fsync; false with error() set.
    bool Sync();
    /// Closes the file; false with error() set when the close reports an error (a delayed write
    /// failure shows up here).
    bool Close();

  private:
    bool Fail(const std::string& what);
    int fd_ = -1;
    std::string path_;
    std::string what_;
    int errno_ = 0;
    bool notRegular_ = false;
    bool tooBig_ = false;
};

/// Whole-file reads and writes through File. The engine reads and writes files only through these
/// and File, so no build links the C++ stream library (it is a large part of a WebAssembly download).
namespace FileIo {

/// Reads the whole file into out; false, with out untouched and error (when given) one line
/// naming the path, when it cannot be opened, is not a regular file, cannot be read to its end or
/// holds more than maxBytes.
bool Read(const std::string& path, std::string& out, std::string* error = nullptr,
          size_t maxBytes = size_t(-1));
bool Read(const std::string& path, std::vector<unsigned char>& out, std::string* error = nullptr,
          size_t maxBytes = size_t(-1));

/// Writes bytes as the whole file, replacing what was there; false unless every byte was written
/// and the file closed cleanly. Not atomic: stores that must survive a crash mid-write use
/// FileStore's temp-file-and-rename instead.
bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr);
/// Appends bytes to the file, creating it; false unless every byte was written.
bool Append(const std::string& path, std::string_view bytes, std::string* error = nullptr);

/// What a file mode (stat's st_mode) that is not a regular file's is: "a directory", "a FIFO", ...
const char* KindOf(unsigned mode);

/// "4 MiB", "1500 bytes": a size limit in a message.
std::string SizeText(size_t bytes);

/// From now on a write past the file-size limit (ulimit -f) fails with EFBIG instead of killing
/// the process with SIGXFSZ. File::Open calls it for every writer; a program calls it first thing,
/// as libraries write files too (the sound server's shared memory, the GL shader cache).
void IgnoreFileSizeSignal();

}  // namespace FileIo

/// Little-endian fixed-size values packed into a byte string, for the engine's binary files.
class ByteWriter {
  public:
    template <class T>
    void Put(const T& v) {
        bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void PutBytes(const void* data, size_t size) { bytes_.append(static_cast<const char*>(data), size); }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

/// Reads what ByteWriter wrote; every Get fails once the bytes run out.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    bool Get(T& v) {
        return GetBytes(&v, sizeof v);
    }
    bool GetBytes(void* out, size_t size);

  private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

}  // namespace engine
