/*
 * Gives each concrete component class a small number and a row in a table of the per-frame
 * callbacks it overrides. Enabling a component and running its routines go through the world of
 * the object that owns it.
 */
#include "engine/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

uint32_t detail::TypeKeyOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, uint32_t> keys;
    // The size is read before the insert, so the first class gets 1 and the next 2; a known class
    // keeps its number.
    auto [it, added] = keys.try_emplace(std::type_index(type), static_cast<uint32_t>(keys.size() + 1));
    return it->second;
}

namespace {
// Local to a function so it exists when registrations in other files' static initialisers reach
// it.
std::vector<uint8_t>& CallbackTable() {
    static std::vector<uint8_t> table;
    return table;
}
}  // namespace

void detail::NoteCallbacks(const std::type_info& type, unsigned mask) {
    const uint32_t k = TypeKeyOf(type);
    std::vector<uint8_t>& t = CallbackTable();
    // Rows skipped by the growth read 0xff, every callback, until their class is noted.
    if (k >= t.size()) t.resize(k + 1, 0xff);
    t[k] = static_cast<uint8_t>(mask);
}

unsigned detail::CallbacksOf(uint32_t typeKey) {
    const std::vector<uint8_t>& t = CallbackTable();
    return typeKey < t.size() ? t[typeKey] : 0xffu;
}

uint32_t Component::typeKey() const {
    // 0 marks a number not looked up yet, as keys start at 1.
    if (!typeKey_) typeKey_ = detail::TypeKeyOf(typeid(*this));
    return typeKey_;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_ && object_->IsAlive()) object_->world().Refresh(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && IsAlive();
}

RoutineId Component::StartRoutine(Routine routine) {
    return object_->world().routines().Start(*this, std::move(routine));
}

bool Component::RoutineWaits(RoutineId id) const {
    return id != 0 && object_->world().routines().Waits(id);
}

void Component::StopAllRoutines() {
    object_->world().routines().StopAll(*this);
}

}  // namespace engine
