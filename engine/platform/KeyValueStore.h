#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>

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
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);

  protected:
    using Value = std::variant<std::string, int>;
    /// Writes the values to permanent storage; the file back end does it atomically.
    virtual void Commit() {}
    std::map<std::string, Value> values_;
};

/// Keeps everything in memory (tests, headless runs without --store).
class MemoryStore final : public KeyValueStore {};

/// One JSON file, rewritten atomically (temp file, fsync, rename) on every change, so a crash
/// mid-write keeps the previous contents. A file that is not a valid store is moved aside with a
/// ".corrupt" suffix, one log line is written, and the store starts empty.
class FileStore final : public KeyValueStore {
  public:
    explicit FileStore(std::string path);
    const std::string& path() const { return path_; }
    /// $XDG_DATA_HOME/slowfire/store.json, else ~/.local/share/slowfire/store.json.
    static std::string DefaultPath();
    /// The folder of the store file (analytics.jsonl lives beside it).
    std::string folder() const;

  private:
    void Commit() override;
    std::string path_;
};

}  // namespace engine
