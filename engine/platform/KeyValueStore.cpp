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
#include "engine/core/FileIo.h"
#include "engine/core/Json.h"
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
    return Committed(Commit());
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    return Committed(Commit());
}

bool KeyValueStore::DeleteKey(const std::string& key) {
    return values_.erase(key) ? Committed(Commit()) : true;
}

bool KeyValueStore::DeleteKeys(const std::vector<std::string>& keys) {
    size_t erased = 0;
    for (const std::string& k : keys)
        erased += values_.erase(k);
    return erased ? Committed(Commit()) : true;
}

// ---- file back end

namespace fs = std::filesystem;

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

std::string KeyValueStore::FromText(const std::string& text) {
    values_.clear();
    json doc;
    std::string error = ParseJson(text, doc);
    if (error.empty() && !doc.is_object()) error = "not a JSON object";
    for (auto it = doc.begin(); error.empty() && doc.is_object() && it != doc.end(); ++it) {
        if (it.value().is_string())
            values_[it.key()] = it.value().get<std::string>();
        else if (FitsInt(it.value()))
            values_[it.key()] = it.value().get<int>();
        else
            error = "the value of \"" + Excerpt(it.key()) +
                    "\" is neither a string nor a whole number in int's range";
    }
    if (!error.empty()) values_.clear();
    return error;
}

void KeyValueStore::CarryCounts(const std::string& damaged) {
    if (carriedCounts_.empty()) return;
    json doc;
    JsonReadOptions salvage;
    salvage.refuseRepeatedKeys = false;
    if (!ParseJson(damaged, doc, salvage).empty() || !doc.is_object()) return;
    for (const std::string& key : carriedCounts_)
        if (auto it = doc.find(key); it != doc.end() && FitsInt(*it)) values_[key] = it->get<int>();
}

namespace {

std::string Errno() {
    return std::strerror(errno);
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

// The file that path leads to through symbolic links, or "" with why set (a loop, or a chain
// longer than the kernel itself follows).
std::string FollowLinks(const std::string& path, std::string& why) {
    constexpr int kMaxHops = 40;  // Linux's own limit
    fs::path p = path;
    for (int hops = 0; hops <= kMaxHops; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) {
            why = "is a symbolic link that cannot be read (" + ec.message() + ")";
            return {};
        }
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    why = "is a loop of symbolic links";
    return {};
}

}  // namespace

std::string FileStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/slowfire/store.json";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/slowfire/store.json";
}

std::string FileStore::folder() const {
    const fs::path p(real_.empty() ? path_ : real_);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

std::string FileStore::Name() const {
    return real_.empty() || real_ == path_ ? path_ : path_ + " (a link to " + real_ + ")";
}

FileStore::FileStore(std::string path, FileStoreOptions options)
    : path_(std::move(path)), options_(std::move(options)) {
    carriedCounts_ = options_.carriedCounts;
    if (!options_.sync) options_.sync = [](int fd) { return ::fsync(fd); };
    if (!options_.moveAside) options_.moveAside = MoveNoReplace;
    std::string why;
    real_ = FollowLinks(path_, why);
    if (real_.empty()) {
        SaveOff(SaveTrouble::Unreadable, why);
        return;
    }
    std::error_code ec;
    fs::create_directories(folder(), ec);
    // Something that is no file of ours (/dev/zero, a FIFO, a folder) gets no lock file beside it.
    // This only spares the lock file: the read below checks what it really opened.
    struct stat st {};
    if (::stat(real_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        SaveOff(SaveTrouble::Unreadable,
                std::string("is ") + FileIo::KindOf(st.st_mode) + ", not a store file");
        return;
    }
    // The lock is a file of its own, beside the real file (so every path to it finds the same
    // lock): the store file is replaced by every save, and a lock on a replaced file would guard
    // nothing.
    lock_ = File::Open(real_ + ".lock", FileMode::Update);
    if (!lock_) {
        SaveOff(SaveTrouble::Unreadable, "cannot have its lock file: " + lock_.error());
    } else if (::flock(lock_.fd(), LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        SaveOff(held ? SaveTrouble::InUse : SaveTrouble::Unreadable,
                held ? std::string("is in use by another running slowfire")
                     : "cannot be locked (" + Errno() + ")");
    } else {
        RemoveLeftoverTemps();
    }
    Read(!savingOff());
}

FileStore::~FileStore() = default;

void FileStore::RemoveLeftoverTemps() {
    // Only the lock holder writes, so a temp file found now was left by a crash mid-write; it
    // never replaced the store.
    const std::string tmp = fs::path(real_).filename().string() + ".tmp";
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if ((name == tmp || name.rfind(tmp + ".", 0) == 0) && it->is_regular_file(ec))
            fs::remove(it->path(), ec);
    }
}

void FileStore::SaveOff(SaveTrouble why, const std::string& what) {
    if (!savingOff())
        Log::Warning("store " + Name() + " " + what + "; playing with saving off, so it is left as it is");
    TurnSavingOff(why);
}

void FileStore::Read(bool mayMoveAside) {
    File f = File::Open(real_, FileMode::Read);
    if (!f) {
        if (f.notRegular())
            SaveOff(SaveTrouble::Unreadable, f.what() + " (not a store file)");
        else if (!f.missing())
            SaveOff(SaveTrouble::Unreadable,
                    "exists but cannot be read (" + std::string(std::strerror(f.errorNumber())) + ")");
        return;
    }
    std::string text;
    if (!f.ReadAll(text, options_.maxBytes) && !f.tooBig()) {
        SaveOff(SaveTrouble::Unreadable,
                "cannot be read (" + std::string(std::strerror(f.errorNumber())) + ")");
        return;
    }
    f.Close();
    std::string what;
    if (f.tooBig())
        what = "is larger than a store file can be (" + std::to_string(options_.maxBytes) + " bytes)";
    else if (std::string error = FromText(text); !error.empty())
        what = "is not a valid store file (" + error + ")";
    else
        return;
    values_.clear();
    if (mayMoveAside)
        KeepAside(f.tooBig() ? std::string() : text, what);
    else
        SaveOff(SaveTrouble::Unreadable, what);
}

void FileStore::KeepAside(const std::string& text, const std::string& what) {
    const fs::path dir = folder();
    const std::string base = fs::path(real_).filename().string() + ".corrupt";
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    std::string name = KeptCopies::NewName(base, names);
    // Another copy may appear under our feet (a hand copy, say): then take another new name.
    int rc;
    for (int tries = 0;
         (rc = options_.moveAside(real_, (dir / name).string())) != 0 && errno == EEXIST && tries < 1000;
         ++tries) {
        names.push_back(name);
        name = KeptCopies::NewName(base, names);
    }
    const std::string aside = (dir / name).string();
    if (rc != 0) {
        SaveOff(SaveTrouble::Unreadable,
                what + " and cannot be moved aside to " + aside + " (" + Errno() + ")");
        return;
    }
    names.push_back(name);
    std::vector<std::string> removed;
    for (const std::string& old : KeptCopies::Surplus(base, names, name))
        if (fs::remove(dir / old, ec)) removed.push_back(old);
    const std::string dropped = KeptCopies::List(removed);
    CarryCounts(text);
    std::string carried;
    for (const std::string& key : carriedCounts_)
        if (HasKey(key)) carried += (carried.empty() ? "" : ", ") + key;
    Log::Warning("store " + Name() + " " + what + "; moved it to " + aside + " and started empty" +
                 (carried.empty() ? std::string() : " but for " + carried) +
                 (dropped.empty() ? std::string()
                                  : " (removed the oldest copies " + dropped + ": the newest " +
                                        std::to_string(KeptCopies::kKeep) + " are kept)"));
}

SaveTrouble FileStore::Commit() {
    if (savingOff()) return trouble();  // said once, when the store was opened
    const std::string text = ToText();
    if (text.size() > options_.maxBytes) {
        // The next start would refuse a file this big, so it is never written.
        Log::Error("store " + Name() + ": not saved: " + std::to_string(text.size()) +
                   " bytes is more than a store file can hold (" + std::to_string(options_.maxBytes) +
                   "); the previous file is kept");
        return SaveTrouble::Full;
    }
    // A temp file of this game's own: no other writer can rename it half-written, nor we theirs.
    static unsigned serial = 0;
    File tmp;
    for (int tries = 0; tries < 100; ++tries) {
        tmp = File::Open(real_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++serial),
                         FileMode::CreateNew);
        if (tmp || tmp.errorNumber() != EEXIST) break;
    }
    const bool created = bool(tmp);
    auto fail = [&](const std::string& why) {
        Log::Error("store " + Name() + ": not saved: " + why + "; the previous file is kept");
        if (created) ::unlink(tmp.path().c_str());
        return SaveTrouble::WriteFailed;
    };
    if (!tmp) return fail(tmp.error());
    if (!tmp.WriteAll(text)) return fail(tmp.error());
    // Durable before the rename, so the store is always the old text or the new one.
    if (options_.sync(tmp.fd()) != 0) return fail("fsync failed: " + Errno());
    if (!tmp.Close()) return fail(tmp.error());
    if (::rename(tmp.path().c_str(), real_.c_str()) != 0) return fail("rename failed: " + Errno());
    int dir = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return SaveTrouble::None;
}

}  // namespace engine
