#include "engine/animation/ReportOnce.h"

#include <map>
#include <set>

namespace engine {

namespace {
std::map<const void*, std::set<std::string>>& Reported() {
    // Never destroyed: assets forget their reports as they go, and the asset registry may be torn
    // down after this file's statics at exit.
    static auto* reported = new std::map<const void*, std::set<std::string>>;
    return *reported;
}
}  // namespace

bool ReportOnce(const void* owner, const std::string& key) {
    return Reported()[owner].insert(key).second;
}

void ForgetReports(const void* owner) {
    Reported().erase(owner);
}

}  // namespace engine
