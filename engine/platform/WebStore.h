#pragma once
#include <memory>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/StorageArea.h"

namespace engine {

/// The store of the web page: every key in one JSON text under one name of the browser's
/// storage, replaced whole on every change, so a tab closed in the middle of a save keeps the
/// previous record. A refused write (storage full) keeps the previous record there, logs an
/// error and tells the page; the values stay in memory and the next change tries again. A text
/// that is not a valid store is kept aside under `<name>.corrupt` and the store starts empty;
/// when even that write is refused, saving is off, so the unread text is never replaced.
class WebStore final : public KeyValueStore {
  public:
    explicit WebStore(std::unique_ptr<StorageArea> area, std::string name = "slowfire.store");
    /// Whether the last write was refused.
    bool saveFailed() const { return saveFailed_; }
    StorageArea& area() { return *area_; }

  private:
    bool Commit() override;
    std::unique_ptr<StorageArea> area_;
    std::string name_;
    bool saveFailed_ = false;
};

}  // namespace engine
