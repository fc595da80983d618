#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/KeptCopies.h"

namespace engine {

std::optional<std::string> KeyValueStore::GetString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
    return std::get<std::string>(it->second);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    return GetString(key).value_or(fallback);
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return fallback;
    return std::get<int>(it->second);
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    for (auto& [k, v] : values_)
        keys.push_back(k);
    return keys;
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    return Commit();
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    return Commit();
}

bool KeyValueStore::DeleteKey(const std::string& key) {
    return values_.erase(key) ? Commit() : true;
}

// ---- file back end

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// We only ever write ints; a bigger number is not ours (and get<int> would wrap it).
bool FitsInt(const json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
    return v.is_number_integer() && v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
}

}  // namespace

std::string KeyValueStore::ToText() const {
    json doc = json::object();
    for (auto& [k, v] : values_) {
        if (std::holds_alternative<int>(v))
            doc[k] = std::get<int>(v);
        else
            doc[k] = std::get<std::string>(v);
    }
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool KeyValueStore::FromText(const std::string& text) {
    values_.clear();
    json doc = json::parse(text, nullptr, false);
    bool ok = doc.is_object();
    for (auto it = doc.begin(); ok && it != doc.end(); ++it) {
        if (it.value().is_string())
            values_[it.key()] = it.value().get<std::string>();
        else if (FitsInt(it.value()))
            values_[it.key()] = it.value().get<int>();
        else
            ok = false;
    }
    if (!ok) values_.clear();
    return ok;
}

namespace {

std::string Errno() {
    return std::strerror(errno);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Moves from to to unless to exists (then EEXIST); never replaces anything.
int MoveNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE  // not in Emscripten's libc
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // A file system without renameat2 flags: link() refuses an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    return ::unlink(from.c_str());
}

}  // namespace

std::string FileStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/slowfire/store.json";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/slowfire/store.json";
}

std::string FileStore::folder() const {
    const fs::path p(path_);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

FileStore::FileStore(std::string path, FileStoreOptions options)
    : path_(std::move(path)), options_(std::move(options)) {
    if (!options_.sync) options_.sync = [](int fd) { return ::fsync(fd); };
    std::error_code ec;
    fs::create_directories(folder(), ec);
    // Something that is no file of ours (/dev/zero, a FIFO, a folder) gets no lock file beside it.
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        SaveOff(std::string("is ") + KindOf(st.st_mode) + ", not a store file");
        return;
    }
    // The lock is a file of its own: the store file is replaced by every save, and a lock on a
    // replaced file would guard nothing.
    const std::string lock = path_ + ".lock";
    lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (lockFd_ < 0) {
        SaveOff("cannot create its lock file " + lock + " (" + Errno() + ")");
    } else if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        SaveOff(errno == EWOULDBLOCK ? std::string("is in use by another running slowfire")
                                     : "cannot be locked (" + Errno() + ")");
    } else {
        // A temp file left by a crash mid-write never replaced the store: drop it.
        fs::remove(path_ + ".tmp", ec);
    }
    Read(!savingOff_);
}

FileStore::~FileStore() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

void FileStore::SaveOff(const std::string& why) {
    if (!savingOff_)
        Log::Warning("store " + path_ + " " + why + "; playing with saving off, so it is left as it is");
    savingOff_ = true;
}

void FileStore::Read(bool mayMoveAside) {
    // Non-blocking, so a FIFO in the store's place cannot stall the start; fstat then refuses it.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) SaveOff("exists but cannot be read (" + Errno() + ")");
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SaveOff(std::string("is ") + KindOf(st.st_mode) + ", not a store file");
        ::close(fd);
        return;
    }
    // One byte past the limit tells "too big" without reading the rest.
    std::string text;
    char buf[65536];
    bool tooBig = false;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SaveOff("cannot be read (" + Errno() + ")");
            ::close(fd);
            return;
        }
        if (n == 0) break;
        text.append(buf, size_t(n));
        if (text.size() > options_.maxBytes) {
            tooBig = true;
            break;
        }
    }
    ::close(fd);
    if (!tooBig && FromText(text)) return;
    values_.clear();
    const std::string what =
        tooBig ? "is larger than a store file can be (" + std::to_string(options_.maxBytes) + " bytes)"
               : std::string("is not a valid store file");
    if (mayMoveAside)
        KeepAside(what);
    else
        SaveOff(what);
}

void FileStore::KeepAside(const std::string& what) {
    const fs::path dir = folder();
    const std::string base = fs::path(path_).filename().string() + ".corrupt";
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    int n = KeptCopies::Next(base, names);
    std::string aside = (dir / KeptCopies::Name(base, n)).string();
    // Another copy may appear under our feet (a hand copy, say): then take the next number.
    int rc;
    while ((rc = MoveNoReplace(path_, aside)) != 0 && errno == EEXIST && n < INT_MAX)
        aside = (dir / KeptCopies::Name(base, ++n)).string();
    if (rc != 0) {
        SaveOff(what + " and cannot be moved aside to " + aside + " (" + Errno() + ")");
        return;
    }
    names.push_back(KeptCopies::Name(base, n));
    std::string dropped;
    for (const std::string& old : KeptCopies::Surplus(base, names))
        if (fs::remove(dir / old, ec)) dropped += (dropped.empty() ? "" : ", ") + old;
    Log::Warning("store " + path_ + " " + what + "; moved it to " + aside + " and started empty" +
                 (dropped.empty() ? std::string()
                                  : " (removed the oldest copies " + dropped + ": the newest " +
                                        std::to_string(KeptCopies::kKeep) + " are kept)"));
}

bool FileStore::Commit() {
    if (savingOff_) return false;  // said once, when the store was opened
    const std::string text = ToText();
    if (text.size() > options_.maxBytes) {
        // The next start would refuse a file this big, so it is never written.
        Log::Error("store " + path_ + ": not saved: " + std::to_string(text.size()) +
                   " bytes is more than a store file can hold (" + std::to_string(options_.maxBytes) +
                   "); the previous file is kept");
        return false;
    }
    const std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        Log::Error("store " + path_ + ": not saved: cannot write " + tmp + ": " + Errno());
        return false;
    }
    auto fail = [&](const char* step) {
        Log::Error("store " + path_ + ": not saved: " + step + " failed: " + Errno() +
                   "; the previous file is kept");
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write");
        }
        done += static_cast<size_t>(n);
    }
    // Durable before the rename, so the store is always the old text or the new one.
    if (options_.sync(fd) != 0) return fail("fsync");
    if (::close(fd) != 0) {
        Log::Error("store " + path_ + ": not saved: close failed: " + Errno() +
                   "; the previous file is kept");
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        Log::Error("store " + path_ + ": not saved: rename failed: " + Errno() +
                   "; the previous file is kept");
        ::unlink(tmp.c_str());
        return false;
    }
    int dir = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
