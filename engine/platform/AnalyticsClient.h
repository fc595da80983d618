#pragma once
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// An event parameter's value; monostate is an absent value (written as null).
using AnalyticsValue = std::variant<std::monostate, int, std::string>;
/// Parameters in the order they were added (that order is kept in what is sent).
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

/// Reports named events with parameters to an analytics service.
class AnalyticsClient {
  public:
    virtual ~AnalyticsClient() = default;
    virtual void ReportEvent(const std::string& name, const AnalyticsParams& params) = 0;

    /// One event as the JSON line the desktop client writes:
    ///     {"event":"Level_start","params":{"level_count":1,"level_name":"0"}}
    static std::string ToJsonLine(const std::string& name, const AnalyticsParams& params);
};

/// Keeps every event in memory (tests, headless runs without a store folder).
class MemoryAnalytics final : public AnalyticsClient {
  public:
    struct Event {
        std::string name;
        AnalyticsParams params;
        bool operator==(const Event&) const = default;
    };
    void ReportEvent(const std::string& name, const AnalyticsParams& params) override;
    const std::vector<Event>& events() const { return events_; }

  private:
    std::vector<Event> events_;
};

/// Appends one JSON line per event to `analytics.jsonl` in a folder (beside the store file). Each
/// line goes out in one append, so a crash never leaves half a line before a complete one. A line
/// that cannot be written (a full disk, a FIFO in the file's place) is dropped, said once in the log.
class FileAnalytics final : public AnalyticsClient {
  public:
    explicit FileAnalytics(std::string folder);
    void ReportEvent(const std::string& name, const AnalyticsParams& params) override;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool warned_ = false;
};

/// The analytics client of the current world's platform system (a MemoryAnalytics by default).
class Analytics {
  public:
    static AnalyticsClient& client();
    static void ReportEvent(const std::string& name, const AnalyticsParams& params) {
        client().ReportEvent(name, params);
    }
};

}  // namespace engine
