/*
 * Reads the whole store from one named text on construction and writes it back whole through
 * Commit. Construction ends in one of four ways: nothing was stored, the text was read, the text
 * was set aside and only the carried counts were taken from it, or saving was turned off. Commit
 * tests that last state first, so it never writes over a text that could be neither read nor
 * copied.
 */
#include "engine/platform/WebStore.h"

#include "engine/core/Log.h"
#include "engine/platform/KeptCopies.h"

namespace engine {

WebStore::WebStore(std::unique_ptr<StorageArea> area, std::string name,
                   std::vector<std::string> carriedCounts)
    : area_(std::move(area)), name_(std::move(name)) {
    carriedCounts_ = std::move(carriedCounts);
    std::optional<std::string> text = area_->Get(name_);
    if (!text) return;
    const std::string error = FromText(*text);
    if (error.empty()) return;
    const std::string base = name_ + ".corrupt";
    std::vector<std::string> names = area_->Names();
    const std::string aside = KeptCopies::NewName(base, names);
    if (!area_->Set(aside, *text)) {
        // Nowhere to keep it: never overwrite what could not be read.
        TurnSavingOff(SaveTrouble::Unreadable);
        Log::Error("store " + name_ + " is not a valid store (" + error +
                   ") and could not be kept aside; progress is not saved");
        return;
    }
    // The new copy joins the list first, so it counts when the surplus is worked out.
    names.push_back(aside);
    for (const std::string& old : KeptCopies::Surplus(base, names, aside))
        area_->Remove(old);
    CarryCounts(*text);
    Log::Warning("store " + name_ + " is not a valid store (" + error + "); kept it as " + aside +
                 " and started empty");
}

SaveTrouble WebStore::Commit() {
    if (savingOff()) return trouble();
    if (area_->Set(name_, ToText())) return SaveTrouble::None;
    // The trouble still describes the previous write at this point, so a run of refusals logs only
    // its first.
    if (!saveFailed())
        Log::Error("store " + name_ +
                   ": the browser refused the save (storage full?); the previous record is kept");
    return SaveTrouble::WriteFailed;
}

}  // namespace engine
