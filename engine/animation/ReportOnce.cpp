#include "engine/animation/ReportOnce.h"

#include <map>
#include <set>

namespace engine {

namespace {
std::map<const void*, std::set<std::string>>& Reported() {
    static std::map<const void*, std::set<std::string>> reported;
    return reported;
}
}  // namespace

bool ReportOnce(const void* owner, const std::string& key) {
    return Reported()[owner].insert(key).second;
}

void ForgetReports(const void* owner) {
    Reported().erase(owner);
}

}  // namespace engine
