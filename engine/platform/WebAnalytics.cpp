/*
 * Keeps a bounded queue of JSON lines in memory and mirrors it to one storage entry, which is
 * loaded on construction and rewritten whole after every reported event.
 */
#include "engine/platform/WebAnalytics.h"

#include "engine/platform/WebPage.h"

namespace engine {

WebAnalytics::WebAnalytics(StorageArea& area, std::string name, size_t maxLines)
    : area_(area), name_(std::move(name)), maxLines_(maxLines) {
    const std::string text = area_.Get(name_).value_or("");
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline; empty lines are skipped.
        if (end == std::string::npos) end = text.size();
        if (end > start) lines_.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    while (lines_.size() > maxLines_)
        lines_.pop_front();
}

void WebAnalytics::ReportEvent(const std::string& name, const AnalyticsParams& params) {
    std::string line = ToJsonLine(name, params);
    WebPage::ConsoleLine("analytics: " + line);
    lines_.push_back(std::move(line));
    while (lines_.size() > maxLines_)
        lines_.pop_front();
    Write();
}

void WebAnalytics::Write() {
    for (;;) {
        std::string text;
        for (const std::string& l : lines_)
            text += l + '\n';
        if (area_.Set(name_, text)) return;
        if (lines_.size() <= 1) {
            // Not even one line fits: keep none stored rather than an old, stale list.
            area_.Remove(name_);
            return;
        }
        // Five lines shrink to three, then two, then one, with a new attempt after each cut. At
        // least one line goes each time, so the loop ends.
        lines_.erase(lines_.begin(), lines_.begin() + long(lines_.size() / 2));
    }
}

}  // namespace engine
