#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// Type-erased base, so the World can own lists of every type in one table.
class ComponentListBase {
  public:
    virtual ~ComponentListBase() = default;
};

/// The live components of one type (created, enabled and active in the hierarchy), in creation
/// order. Engine components that a system walks every frame join and leave theirs in
/// Component::OnLiveChanged, so the system never scans every object. `version()` changes with
/// every join and leave, so a system may keep what it derives from the list until it changes.
template <class T>
class ComponentList final : public ComponentListBase {
  public:
    const std::vector<T*>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    uint64_t version() const { return version_; }

    /// Joins (live) or leaves the list; joining twice or leaving when absent does nothing.
    void Set(T& c, bool live) {
        auto at = std::lower_bound(items_.begin(), items_.end(), c.creationOrder(),
                                   [](const T* a, uint64_t order) { return a->creationOrder() < order; });
        const bool present = at != items_.end() && *at == &c;
        if (live == present) return;
        if (live)
            items_.insert(at, &c);
        else
            items_.erase(at);
        ++version_;
    }

  private:
    std::vector<T*> items_;
    uint64_t version_ = 0;
};

}  // namespace engine
