/*
 * Turns a named event and its parameters into a line of JSON, and either keeps the event in a
 * vector or appends the line to a file. The file client fixes its path at construction, then
 * creates the folder and opens and closes the file on every report, so no descriptor is held
 * between events. Static callers go through Analytics to whichever client the platform system
 * holds.
 */
#include "engine/platform/AnalyticsClient.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"

namespace engine {

std::string AnalyticsClient::ToJsonLine(const std::string& name, const AnalyticsParams& params) {
    // The ordered type keeps insertion order, where plain json would sort the keys. A key given
    // twice appears once, with the later value.
    nlohmann::ordered_json line;
    line["event"] = name;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (auto& [key, value] : params) {
        if (std::holds_alternative<int>(value))
            p[key] = std::get<int>(value);
        else if (std::holds_alternative<std::string>(value))
            p[key] = std::get<std::string>(value);
        else
            p[key] = nullptr;
    }
    line["params"] = std::move(p);
    // Invalid UTF-8 in a name must not throw inside the game: replace it.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void MemoryAnalytics::ReportEvent(const std::string& name, const AnalyticsParams& params) {
    events_.push_back({name, params});
}

FileAnalytics::FileAnalytics(std::string folder)
    : path_((std::filesystem::path(folder) / "analytics.jsonl").string()) {}

void FileAnalytics::ReportEvent(const std::string& name, const AnalyticsParams& params) {
    std::string line = ToJsonLine(name, params) + "\n";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // One write of the whole line: with O_APPEND it lands after every earlier line, complete.
    bool ok = fd >= 0 && ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    if (fd >= 0) ::close(fd);
    if (!ok) {
        // One flag for the whole process, shared by every FileAnalytics, so a full disk does not
        // log once per event.
        static bool warned = false;
        if (!warned) Log::Warning("analytics: cannot append to " + path_ + "; events are dropped");
        warned = true;
    }
}

AnalyticsClient& Analytics::client() {
    return PlatformSystem::Get().analytics();
}

}  // namespace engine
