#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Assert.h"

namespace engine {

/// A generational handle: slot index + generation. Zero is null.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Entity;

/// Process-wide table behind every Ref. Single-threaded, like the rest of the engine.
class HandleTable {
  public:
    static Handle Create(Entity* e);
    /// Bumps the slot's generation: every Ref to it tests false from now on.
    static void Release(Handle h);
    static Entity* Get(Handle h);
    static uint32_t LiveCount();

  private:
    friend class Entity;
    /// Points a live slot at another entity (Entity::TakePlaceOf).
    static void Repoint(Handle h, Entity* e);
};

/// Base of everything a Ref can point at (objects and components).
class Entity {
  public:
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity();
    Handle handle() const { return handle_; }
    /// False from the moment the entity is destroyed (or its scene unloaded).
    bool IsAlive() const { return !released_; }
    /// This entity takes the place of `old`, which is on its way out (content built again from a
    /// changed template): every Ref to `old` finds this one from now on, and Refs to this one keep
    /// finding it. `old` is left dead to every Ref; destroy it at once. Nothing when either is dead.
    void TakePlaceOf(Entity& old);

  protected:
    Entity();
    /// Invalidates every Ref to this entity; the memory stays until teardown.
    void ReleaseHandle();

  private:
    Handle handle_;
    bool released_ = false;
    /// Handles of entities whose place this one took, and its own first one: they name it too and
    /// go with it.
    std::unique_ptr<std::vector<Handle>> aliases_;
};

/// The only way to hold another object or component beyond one call.
/// Tests false once its target is destroyed or its scene unloaded.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : h_(p ? static_cast<const Entity*>(p)->handle() : Handle{}) {}
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : h_(o.handle()) {}

    /// The target, or null when it is gone. Valid within the current call only.
    T* get() const {
        Entity* e = HandleTable::Get(h_);
        return e ? static_cast<T*>(e) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        ENGINE_ASSERT(p, "Ref used after its target was destroyed; test it first");
        return p;
    }
    T& operator*() const { return *operator->(); }
    Handle handle() const { return h_; }
    void Reset() { h_ = {}; }
    /// Same target (alive or not).
    bool operator==(const Ref& o) const { return h_ == o.h_; }
    bool operator==(const T* p) const { return get() == p && (p != nullptr || !h_.index || !get()); }

    /// A Ref to the same target seen as U, or null when it is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

  private:
    Handle h_;
};

}  // namespace engine
