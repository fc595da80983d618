/*
 * Keeps one process-wide table of slots that maps handles to entities, so a stale handle reads as
 * null instead of reaching a dead object. An entity takes a slot when constructed and gives it
 * back once, through ReleaseHandle or at the latest in its destructor. Taking another entity's
 * place re-aims existing slots, so one entity may answer to several handles.
 */
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Entity* entity = nullptr;
    uint32_t generation = 1;
};

// Slot 0 is never handed out, so a zero handle is null.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> free;
    return free;
}
uint32_t& Live() {
    static uint32_t live = 0;
    return live;
}

}  // namespace

Handle HandleTable::Create(Entity* e) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].entity = e;
    ++Live();
    return {index, slots[index].generation};
}

void HandleTable::Release(Handle h) {
    auto& slots = Slots();
    if (h.index == 0 || h.index >= slots.size() || slots[h.index].generation != h.generation) return;
    slots[h.index].entity = nullptr;
    // Makes handles already given out stale: releasing {5, 1} leaves generation 2, so Get({5, 1})
    // stays null even once slot 5 is reused. The wrap skips 0, which belongs to null handles.
    if (++slots[h.index].generation == 0) slots[h.index].generation = 1;
    FreeList().push_back(h.index);
    --Live();
}

Entity* HandleTable::Get(Handle h) {
    auto& slots = Slots();
    if (h.index == 0 || h.index >= slots.size()) return nullptr;
    const Slot& s = slots[h.index];
    return s.generation == h.generation ? s.entity : nullptr;
}

uint32_t HandleTable::LiveCount() {
    return Live();
}

void HandleTable::Repoint(Handle h, Entity* e) {
    auto& slots = Slots();
    if (h.index != 0 && h.index < slots.size() && slots[h.index].generation == h.generation)
        slots[h.index].entity = e;
}

Entity::Entity() : handle_(HandleTable::Create(this)) {}

Entity::~Entity() {
    ReleaseHandle();
}

void Entity::ReleaseHandle() {
    if (released_) return;
    released_ = true;
    HandleTable::Release(handle_);
    if (aliases_)
        for (Handle a : *aliases_)
            HandleTable::Release(a);
}

void Entity::TakePlaceOf(Entity& old) {
    if (&old == this || old.released_ || released_) return;
    if (!aliases_) aliases_ = std::make_unique<std::vector<Handle>>();
    aliases_->push_back(handle_);
    HandleTable::Repoint(old.handle_, this);
    if (old.aliases_)
        for (Handle a : *old.aliases_) {
            HandleTable::Repoint(a, this);
            aliases_->push_back(a);
        }
    // Refs taken from now on carry old's handle and compare equal to those made to old.
    handle_ = old.handle_;
    old.handle_ = {};
    old.aliases_.reset();
    // Keeps old's destructor from releasing slots that now name this entity.
    old.released_ = true;
}

}  // namespace engine
