#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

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

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Commit();
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Commit();
}

void KeyValueStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) Commit();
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

FileStore::FileStore(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    fs::create_directories(folder(), ec);
    // A temp file left by a crash mid-write never replaced the store: drop it.
    fs::remove(path_ + ".tmp", ec);
    std::ifstream in(path_);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    json doc = json::parse(ss.str(), nullptr, false);
    bool ok = doc.is_object();
    if (ok) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.value().is_string())
                values_[it.key()] = it.value().get<std::string>();
            else if (FitsInt(it.value()))
                values_[it.key()] = it.value().get<int>();
            else
                ok = false;
        }
    }
    if (!ok) {
        values_.clear();
        // A free name, so an earlier corrupt file is never replaced.
        std::string aside = path_ + ".corrupt";
        for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n)
            aside = path_ + ".corrupt." + std::to_string(n);
        fs::rename(path_, aside, ec);
        if (ec)
            Log::Warning("store " + path_ + " is not a valid store file and could not be moved to " + aside +
                         " (" + ec.message() + "); started empty");
        else
            Log::Warning("store " + path_ + " is not a valid store file; moved it to " + aside +
                         " and started empty");
    }
}

void FileStore::Commit() {
    json doc = json::object();
    for (auto& [k, v] : values_) {
        if (std::holds_alternative<int>(v))
            doc[k] = std::get<int>(v);
        else
            doc[k] = std::get<std::string>(v);
    }
    // Bytes that are not UTF-8 would make dump() throw; they are written as U+FFFD instead.
    const std::string text = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    const std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("store " + path_ + ": cannot write " + tmp + ": " + std::strerror(errno));
        return;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("store " + path_ + ": write failed: " + std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return;
        }
        done += static_cast<size_t>(n);
    }
    // Durable before the rename, so the store is always the old text or the new one.
    ::fsync(fd);
    ::close(fd);
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        Log::Error("store " + path_ + ": rename failed: " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return;
    }
    int dir = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace engine
