#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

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
    /// Set when the store found something it must not overwrite (or another process owns it):
    /// the values still change in memory, but nothing is written. It said why once, in the log.
    bool savingOff() const { return savingOff_; }

  protected:
    using Value = std::variant<std::string, int>;
    /// Writes the values to permanent storage; the file back end does it atomically.
    virtual bool Commit() { return true; }
    /// The values as one compact JSON object, the stored form of every back end; bytes that are not
    /// UTF-8 are written as U+FFFD (they would make the JSON writer throw).
    std::string ToText() const;
    /// Takes the values of a stored JSON object; false, with the values cleared, when the text is
    /// not one of strings and ints (a number past int's range is not ours: it would wrap).
    bool FromText(const std::string& text);
    std::map<std::string, Value> values_;
    bool savingOff_ = false;
};

/// Keeps everything in memory (tests, headless runs without --store).
class MemoryStore final : public KeyValueStore {};

/// How a FileStore reaches the disk; tests replace the parts they need to fail.
struct FileStoreOptions {
    /// A bigger file is not ours: it is kept aside unread, and nothing bigger is ever written.
    size_t maxBytes = size_t(4) << 20;
    /// Makes a written file durable; a non-zero result (errno set) fails the save.
    std::function<int(int fd)> sync;
};

/// One JSON file, rewritten atomically (temp file, fsync, rename) on every change, so a crash
/// mid-write keeps the previous contents.
///
/// What it finds decides what it may write:
/// - no file: starts empty;
/// - a regular file that is not a valid store (or too big): moved aside under a new ".corrupt"
///   name (see KeptCopies), one log line, starts empty;
/// - anything it cannot read (no permission, a directory, a FIFO, a device, a read error), or a
///   bad file it cannot move aside: one log line and saving off, so the file is never replaced;
/// - another process holding the store's lock (`PATH.lock`, an flock that the kernel drops when
///   that process ends, however it ends): reads the file, one log line, saving off.
class FileStore final : public KeyValueStore {
  public:
    explicit FileStore(std::string path, FileStoreOptions options = {});
    ~FileStore() override;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    const std::string& path() const { return path_; }
    /// $XDG_DATA_HOME/slowfire/store.json, else ~/.local/share/slowfire/store.json.
    static std::string DefaultPath();
    /// The folder of the store file (analytics.jsonl lives beside it).
    std::string folder() const;

  private:
    bool Commit() override;
    void Read(bool mayMoveAside);
    void KeepAside(const std::string& what);
    void SaveOff(const std::string& why);

    std::string path_;
    FileStoreOptions options_;
    int lockFd_ = -1;
};

}  // namespace engine
