/*
 * Keeps a whole key-value store as one record of browser storage, parsed once on construction and
 * rewritten in full on each commit. An unreadable record must be copied to a side name before a
 * commit may replace it.
 */
#include "engine/platform/WebStore.h"

#include "engine/core/Log.h"
#include "engine/platform/WebPage.h"

namespace engine {

WebStore::WebStore(std::unique_ptr<StorageArea> area, std::string name)
    : area_(std::move(area)), name_(std::move(name)) {
    std::optional<std::string> text = area_->Get(name_);
    // A missing record is an ordinary first start: the store is empty and saving stays on.
    if (!text) return;
    if (!FromText(*text)) {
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
    const bool ok = area_->Set(name_, ToText());
    // Only the first refusal in a row is reported: fail, fail, success, fail gives two notices,
    // not three.
    if (!ok && !saveFailed_) {
        Log::Error("store " + name_ +
                   ": the browser refused the save (storage full?); the previous record is kept");
        WebPage::Notice("Progress could not be saved: the browser's storage is full.");
    }
    saveFailed_ = !ok;
    return ok;
}

}  // namespace engine
