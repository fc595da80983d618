#pragma once
#include <deque>
#include <string>

#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/StorageArea.h"

namespace engine {

/// Analytics of the web page: each event goes to the browser's console and, as one JSON line
/// (AnalyticsClient::ToJsonLine), into the browser's storage under `name`, newline-separated.
/// Only the last `maxLines` lines are kept, and when the storage is full the oldest half goes
/// first: analytics never crowd out the saved record. The page reads them back for tests.
class WebAnalytics final : public AnalyticsClient {
  public:
    WebAnalytics(StorageArea& area, std::string name = "slowfire.analytics", size_t maxLines = 1000);
    void ReportEvent(const std::string& name, const AnalyticsParams& params) override;
    const std::deque<std::string>& lines() const { return lines_; }

  private:
    void Write();
    StorageArea& area_;
    std::string name_;
    size_t maxLines_;
    std::deque<std::string> lines_;
};

}  // namespace engine
