#include "engine/platform/WebStore.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/WebPage.h"

namespace engine {

using nlohmann::json;

namespace {
bool FitsInt(const json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
    return v.is_number_integer() && v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
}
}  // namespace

WebStore::WebStore(std::unique_ptr<StorageArea> area, std::string name)
    : area_(std::move(area)), name_(std::move(name)) {
    std::optional<std::string> text = area_->Get(name_);
    if (!text) return;
    json doc = json::parse(*text, nullptr, false);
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
        if (area_->Set(name_ + ".corrupt", *text)) {
            Log::Warning("store " + name_ + " is not a valid store; kept it as " + name_ +
                         ".corrupt and started empty");
        } else {
            // Nowhere to keep it: never overwrite what could not be read.
            savingOff_ = true;
            Log::Error("store " + name_ +
                       " is not a valid store and could not be kept aside; progress is not saved");
        }
    }
}

bool WebStore::Commit() {
    if (savingOff_) return false;
    json doc = json::object();
    for (auto& [k, v] : values_) {
        if (std::holds_alternative<int>(v))
            doc[k] = std::get<int>(v);
        else
            doc[k] = std::get<std::string>(v);
    }
    const std::string text = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    const bool ok = area_->Set(name_, text);
    if (!ok && !saveFailed_) {
        Log::Error("store " + name_ +
                   ": the browser refused the save (storage full?); the previous record is kept");
        WebPage::Notice("Progress could not be saved: the browser's storage is full.");
    }
    saveFailed_ = !ok;
    return ok;
}

}  // namespace engine
