#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/StorageArea.h"

namespace engine {

/// The store of the web page: every key in one JSON text under one name of the browser's
/// storage, replaced whole on every change, so a tab closed in the middle of a save keeps the
/// previous record. A refused write (storage full) keeps the previous record there, logs an
/// error once and shows as SaveTrouble::WriteFailed until a write goes through again; the values
/// stay in memory and the next change tries again. A text that is not a valid store is kept aside
/// under a new `<name>.corrupt` name (see KeptCopies, the newest ten are kept) and the store starts
/// empty but for carriedCounts; when even that write is refused, saving is off, so the unread text
/// is never replaced.
class WebStore final : public KeyValueStore {
  public:
    explicit WebStore(std::unique_ptr<StorageArea> area, std::string name = "slowfire.store",
                      std::vector<std::string> carriedCounts = {});
    /// Whether the last write was refused.
    bool saveFailed() const { return trouble() == SaveTrouble::WriteFailed; }
    StorageArea& area() { return *area_; }

  private:
    SaveTrouble Commit() override;
    std::unique_ptr<StorageArea> area_;
    std::string name_;
};

}  // namespace engine
