#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/FileIo.h"

namespace engine {

/// Why what the game sets does not reach permanent storage in this run. The game tells the player
/// in plain words while it is not None.
enum class SaveTrouble {
    None,
    InUse,        ///< another running game holds the store
    Unreadable,   ///< what is stored cannot be read, or could not be kept aside: it is left alone
    Full,         ///< the values are more than the store may hold; the previous contents stay
    WriteFailed,  ///< the last write failed (a full disk, a size limit, ...); the previous contents stay
};

/// The platform's key-value store: strings and ints by key.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    std::optional<std::string> GetString(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback) const;
    /// The int under key; fallback when absent or not an int.
    int GetInt(const std::string& key, int fallback = 0) const;
    /// Every key, in sorted order.
    std::vector<std::string> Keys() const;
    /// The setters change the value at once and return whether it also reached permanent storage;
    /// when it did not, the previous stored contents stay as they were.
    bool SetString(const std::string& key, const std::string& value);
    bool SetInt(const std::string& key, int value);
    bool DeleteKey(const std::string& key);
    /// Deletes every key of keys with one write (pruning hundreds of kept copies must not write
    /// the store hundreds of times).
    bool DeleteKeys(const std::vector<std::string>& keys);
    /// Set when the store found something it must not overwrite (or another process owns it), or
    /// the game turned saving off: the values still change in memory, but nothing is written. It
    /// said why once, in the log.
    bool savingOff() const { return off_ != SaveTrouble::None; }
    /// What keeps this run's changes from permanent storage: the reason saving is off, else how
    /// the last write went (None again once a write succeeds).
    SaveTrouble trouble() const { return off_ != SaveTrouble::None ? off_ : lastWrite_; }
    /// Writes nothing more in this run: the game found a stored value it must not replace.
    void TurnSavingOff(SaveTrouble why) {
        if (off_ == SaveTrouble::None) off_ = why;
    }

  protected:
    using Value = std::variant<std::string, int>;
    /// Writes the values to permanent storage; the file back end does it atomically. None on
    /// success, else why nothing was written.
    virtual SaveTrouble Commit() { return SaveTrouble::None; }
    /// The values as one compact JSON object, the stored form of every back end; bytes that are not
    /// UTF-8 are written as U+FFFD (they would make the JSON writer throw).
    std::string ToText() const;
    /// Takes the values of a stored JSON object. Returns "" or what is wrong, with the values
    /// cleared: not one object of strings and ints (a number past int's range is not ours: it
    /// would wrap), nested too deep, or a key written twice (which value is the player's?).
    std::string FromText(const std::string& text);
    /// Takes the ints of carriedCounts_ that a damaged text still holds where they can be read:
    /// counts that only grow must not start again from 0 when their store is set aside.
    void CarryCounts(const std::string& damaged);
    std::map<std::string, Value> values_;
    std::vector<std::string> carriedCounts_;
    SaveTrouble off_ = SaveTrouble::None;

  private:
    bool Committed(SaveTrouble t) {
        lastWrite_ = t;
        return t == SaveTrouble::None;
    }
    SaveTrouble lastWrite_ = SaveTrouble::None;
};

/// Keeps everything in memory (tests, headless runs without --store).
class MemoryStore final : public KeyValueStore {};

/// How a FileStore reaches the disk; tests replace the parts they need to fail.
struct FileStoreOptions {
    /// A bigger file is not ours: it is kept aside unread, and nothing bigger is ever written.
    size_t maxBytes = size_t(4) << 20;
    /// Makes a written file durable; a non-zero result (errno set) fails the save.
    std::function<int(int fd)> sync;
    /// Moves a bad file aside without replacing anything (EEXIST when to exists); a non-zero
    /// result (errno set) means it stays where it is.
    std::function<int(const std::string& from, const std::string& to)> moveAside;
    /// Int keys carried over from a file that is set aside, where they can be read (see CarryCounts).
    std::vector<std::string> carriedCounts;
};

/// One JSON file, rewritten atomically (a temp file of this game's own, fsync, rename) on every
/// change, so a crash mid-write keeps the previous contents.
///
/// A store path that is a symbolic link (or a chain of them) stands for the file it leads to: that
/// file is read, replaced, locked and kept aside, and the link stays a link.
///
/// What it finds decides what it may write:
/// - no file: starts empty;
/// - a regular file that is not a valid store (or too big): moved aside under a new ".corrupt"
///   name (see KeptCopies), one log line, starts empty but for carriedCounts;
/// - anything it cannot read (no permission, a directory, a FIFO, a device, a link loop, a read
///   error), or a bad file it cannot move aside: one log line and saving off, so the file is never
///   replaced;
/// - another process holding the store's lock (`FILE.lock` beside the real file, an flock that the
///   kernel drops when that process ends, however it ends): reads the file, one log line, saving off.
class FileStore final : public KeyValueStore {
  public:
    explicit FileStore(std::string path, FileStoreOptions options = {});
    ~FileStore() override;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    /// The path as given.
    const std::string& path() const { return path_; }
    /// The file the path leads to through any symbolic links (the path itself when it is none).
    const std::string& realPath() const { return real_; }
    /// $XDG_DATA_HOME/slowfire/store.json, else ~/.local/share/slowfire/store.json.
    static std::string DefaultPath();
    /// The folder of the real store file (analytics.jsonl lives beside it).
    std::string folder() const;

  private:
    SaveTrouble Commit() override;
    void Read(bool mayMoveAside);
    void KeepAside(const std::string& text, const std::string& what);
    void SaveOff(SaveTrouble why, const std::string& what);
    void RemoveLeftoverTemps();
    std::string Name() const;

    std::string path_;
    std::string real_;
    FileStoreOptions options_;
    File lock_;  // held for the store's life; the kernel drops the flock however the process ends
};

}  // namespace engine
