/*
 * Wraps POSIX descriptors in an owning File and builds the whole-file helpers on it. Open decides
 * once whether the descriptor is acceptable, and the later calls work on that descriptor, never on
 * the path again. A failed step leaves its text and errno in the File, which the helpers copy into
 * the caller's error string. Interrupted opens, reads and writes are repeated. The end of the file
 * holds the bounds-checked read for packed binary data.
 */
#include "engine/core/FileIo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <type_traits>
#include <utility>

namespace engine {

namespace {

int FlagsOf(FileMode mode) {
    switch (mode) {
        case FileMode::Read:
            return O_RDONLY;
        case FileMode::Write:
            return O_WRONLY | O_CREAT | O_TRUNC;
        case FileMode::Append:
            return O_WRONLY | O_CREAT | O_APPEND;
        case FileMode::CreateNew:
            return O_RDWR | O_CREAT | O_EXCL;
        case FileMode::Update:
            return O_RDWR | O_CREAT;
    }
    // Reached only by a value outside the enum; read only, so it can neither create nor empty a
    // file.
    return O_RDONLY;
}

// The null device takes what a developer option writes and drops it, without ever blocking
// ("--result /dev/null" runs a level for its side effects).
bool IsNullDevice(const struct stat& st) {
    struct stat null {};
    // Compares device numbers rather than names, so another node for the same device counts too.
    return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           st.st_rdev == null.st_rdev;
}

}  // namespace

File File::Open(const std::string& path, FileMode mode, unsigned permissions) {
    File f;
    f.path_ = path;
    if (mode != FileMode::Read) FileIo::IgnoreFileSizeSignal();
    // Non-blocking: opening a FIFO would otherwise wait for its other end, for ever.
    int fd;
    do {
        fd = ::open(path.c_str(), FlagsOf(mode) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, permissions);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved first, because building the message below may change errno.
        f.errno_ = errno;
        f.what_ = std::string(mode == FileMode::Read ? "cannot open the file (" : "cannot write the file (") +
                  std::strerror(f.errno_) + ")";
        return f;
    }
    // Checked on what was opened: a check of the name before the open races with whoever swaps it.
    struct stat st {};
    // errno_ stays 0 on this path, and notRegular_ tells the failure apart from a failed open. The
    // descriptor is still local here, so it has to be closed by hand.
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || (mode != FileMode::Read && IsNullDevice(st)))) {
        f.notRegular_ = true;
        f.what_ = std::string("is ") + FileIo::KindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return f;
    }
    // A regular file never blocks; clearing the flag keeps reads and writes plain.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    f.fd_ = fd;
    return f;
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
File::File(File&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)),
      path_(std::move(o.path_)),
      what_(std::move(o.what_)),
      errno_(o.errno_),
      notRegular_(o.notRegular_),
      tooBig_(o.tooBig_) {}

File& File::operator=(File&& o) noexcept {
    // Without this test a self-move would close the descriptor it is about to keep.
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(o.fd_, -1);
        path_ = std::move(o.path_);
        what_ = std::move(o.what_);
        errno_ = o.errno_;
        notRegular_ = o.notRegular_;
        tooBig_ = o.tooBig_;
    }
    return *this;
}

File::~File() {
    if (fd_ >= 0) ::close(fd_);
}

bool File::missing() const {
    return fd_ < 0 && errno_ == ENOENT;
}

// Must be called before anything else can change errno. It puts errno back at the end, since
// making the text may overwrite it and callers may still read it.
bool File::Fail(const std::string& what) {
    errno_ = errno;
    what_ = what + " (" + std::strerror(errno_) + ")";
    errno = errno_;
    return false;
}

// Bytes read before an error stay in out; ReadInto reads into a string of its own for that reason.
bool File::ReadAll(std::string& out, size_t maxBytes) {
    out.clear();
    tooBig_ = false;
    // Read in chunks: the size fstat reports is wrong for files still growing.
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail("cannot read the file");
        if (n == 0) return true;
        out.append(chunk, size_t(n));
        // One byte past the limit tells "too big" without reading the rest.
        if (out.size() > maxBytes) {
            tooBig_ = true;
            what_ = "is larger than the " + FileIo::SizeText(maxBytes) + " it may be";
            return false;
        }
    }
}

// write may take fewer bytes than offered: if 4 of 10 are taken, done becomes 4 and the next call
// offers the remaining 6. On failure the part already written stays in the file.
bool File::WriteAll(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail("cannot write the file");
        if (n == 0) {
            // A write that returns 0 sets no errno, so one is supplied; going on instead could
            // loop for ever.
            errno = EIO;
            return Fail("cannot write the file");
        }
        done += size_t(n);
    }
    return true;
}

bool File::Sync() {
    return ::fsync(fd_) == 0 || Fail("cannot make the file durable (fsync)");
}

bool File::Close() {
    if (fd_ < 0) return true;
    // Forgotten before the close, so the destructor cannot close the same number again after a
    // failure, when it may already belong to another file. A second Close finds -1 and succeeds.
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 || Fail("cannot close the file");
}

namespace {

template <class Bytes>
bool ReadInto(const std::string& path, Bytes& out, std::string* error, size_t maxBytes) {
    File f = File::Open(path, FileMode::Read);
    std::string text;
    if (!f || !f.ReadAll(text, maxBytes)) {
        if (error) *error = f.error();
        return false;
    }
    if constexpr (std::is_same_v<Bytes, std::string>)
        out = std::move(text);
    else
        out.assign(text.begin(), text.end());
    return true;
}

bool WriteWith(const std::string& path, std::string_view bytes, FileMode mode, std::string* error) {
    File f = File::Open(path, mode);
    // The close flushes: a full disk may show up only there.
    const bool ok = f && f.WriteAll(bytes) && f.Close();
    if (!ok && error) *error = f.error();
    return ok;
}

}  // namespace

// A size limit must fail the write (EFBIG), not kill the game mid-save with SIGXFSZ.
void FileIo::IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
    // The static's initialiser runs once per process, so later opens for writing cost only a
    // check.
    static const bool once = [] {
        ::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)once;
#endif
}

bool FileIo::Read(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
    return ReadInto(path, out, error, maxBytes);
}

bool FileIo::Read(const std::string& path, std::vector<unsigned char>& out, std::string* error,
                  size_t maxBytes) {
    return ReadInto(path, out, error, maxBytes);
}

bool FileIo::Write(const std::string& path, std::string_view bytes, std::string* error) {
    return WriteWith(path, bytes, FileMode::Write, error);
}

bool FileIo::Append(const std::string& path, std::string_view bytes, std::string* error) {
    return WriteWith(path, bytes, FileMode::Append, error);
}

const char* FileIo::KindOf(unsigned mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Uses a larger unit only when it divides evenly, so the text is exact: 4194304 gives "4 MiB",
// 1572864 gives "1536 KiB" and 1025 gives "1025 bytes".
std::string FileIo::SizeText(size_t bytes) {
    if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

bool ByteReader::GetBytes(void* out, size_t size) {
    // pos_ never passes the end, so the subtraction cannot wrap, while pos_ + size could for a
    // huge size. With 10 bytes and pos_ at 8, asking for 4 fails as only 2 are left; out and pos_
    // stay as they were.
    if (size > bytes_.size() - pos_) return false;
    std::memcpy(out, bytes_.data() + pos_, size);
    pos_ += size;
    return true;
}

}  // namespace engine
