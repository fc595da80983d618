#include "engine/platform/AnalyticsClient.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/FileIo.h"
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
    // One append of the whole line: with O_APPEND it lands after every earlier line, complete.
    File f = File::Open(path_, FileMode::Append);
    const bool ok = f && f.WriteAll(line) && f.Close();
    if (!ok && !warned_) {
        // Said once; play goes on without the lines.
        Log::Warning("analytics: " + f.error() + "; events are dropped");
        warned_ = true;
    }
}

AnalyticsClient& Analytics::client() {
    return PlatformSystem::Get().analytics();
}

}  // namespace engine
