#pragma once
// Content problems found while binding repeat for every object that uses the same asset, and
// parameter misuse repeats every frame: each is logged once per loaded asset.
#include <string>

namespace engine {

/// True the first time `key` is reported for `owner` (an asset, or null for process-wide).
bool ReportOnce(const void* owner, const std::string& key);
/// Forgets what was reported for owner; assets call this as they go away.
void ForgetReports(const void* owner);

}  // namespace engine
