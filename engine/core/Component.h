#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Object;
class Transform;
class Collider;

/// Base of every behaviour. Owned by its object; callbacks run in creation order.
///
/// Lifecycle (see World for the frame):
/// - OnCreate: once, when the object is first active in the hierarchy, after the fields and
///   references of its load are set. Runs whether or not the component is enabled.
/// - OnEnable / OnDisable: each time the component becomes / stops being enabled and active.
/// - OnStart: once, before the first OnUpdate, at the start of the next frame step.
/// - OnDestroy: when the object is torn down (after OnDisable).
/// Any callback may create, destroy, activate or deactivate anything.
class Component : public Entity {
  public:
    ~Component() override;

    Object& object() const { return *object_; }
    Transform& transform() const { return *transform_; }

    bool enabled() const { return enabled_; }
    /// Enabling runs OnEnable (and later OnStart) when the object is active; disabling runs OnDisable.
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// Runs the routine at once up to its first wait. It belongs to this component and ends,
    /// without further steps, when this component is destroyed or its object is deactivated or
    /// destroyed.
    RoutineId StartRoutine(Routine routine);
    /// Whether the routine started as id still waits to take a step (false once it has returned
    /// or been ended, as by a deactivation of the object).
    bool RoutineWaits(RoutineId id) const;
    /// Ends every routine this component started.
    void StopAllRoutines();

    /// Position in the world's creation order (callbacks run in this order).
    uint64_t creationOrder() const { return order_; }
    /// Created, enabled and active in the hierarchy: between OnEnable and OnDisable.
    bool isLive() const { return live_; }
    /// A small number for the component's concrete class, the same for every instance of it.
    uint32_t typeKey() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnIK(int /*layer*/) {}
    virtual void OnDestroy() {}

  protected:
    Component() = default;
    /// Called just before OnEnable (live) and just after OnDisable (not live). Engine components
    /// that a system walks join their World::Live<T>() list here; game code uses OnEnable.
    virtual void OnLiveChanged(bool /*live*/) {}

  private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, which never changes
    bool enabled_ = true;
    bool created_ = false;  // OnCreate has run
    bool live_ = false;     // OnEnable has run without a matching OnDisable
    bool started_ = false;  // OnStart has run
    bool startQueued_ = false;
    uint8_t refreshDepth_ = 0;   // nested Refresh calls in progress
    bool refreshStuck_ = false;  // a nested Refresh gave up: the outer ones stop too
    uint64_t order_ = 0;         // creation order
    mutable uint32_t typeKey_ = 0;
};

namespace detail {
/// Dense numbers for concrete component classes, from 1.
uint32_t TypeKeyOf(const std::type_info& type);

/// The per-frame callbacks a class overrides, as bits of 1 << Callback; the frame calls a component
/// only in the phases its class overrides. A class never noted counts as overriding all three.
enum Callback : unsigned { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };
void NoteCallbacks(const std::type_info& type, unsigned mask);
unsigned CallbacksOf(uint32_t typeKey);

// Naming the member through T finds T's own override, or Component's when T has none; a member T
// hides from outside counts as overridden.
template <class T>
constexpr unsigned CallbackMask() {
    unsigned m = 0;
    if constexpr (requires { &T::OnUpdate; }) {
        if (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) m |= 1u << kUpdate;
    } else {
        m |= 1u << kUpdate;
    }
    if constexpr (requires { &T::OnLateUpdate; }) {
        if (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) m |= 1u << kLateUpdate;
    } else {
        m |= 1u << kLateUpdate;
    }
    if constexpr (requires { &T::OnFixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>) m |= 1u << kFixedUpdate;
    } else {
        m |= 1u << kFixedUpdate;
    }
    return m;
}
}  // namespace detail

/// dynamic_cast<T*> for components, answered from a table by concrete class after the first
/// time: lookups run every frame, and a failed dynamic_cast compares type names.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        static std::vector<int8_t> known;  // by type key: 0 not asked yet, 1 a T, -1 not
        const uint32_t k = c->typeKey();
        if (k >= known.size()) known.resize(k + 1, 0);
        int8_t& v = known[k];
        if (v == 0) v = dynamic_cast<T*>(c) ? 1 : -1;
        return v > 0 ? static_cast<T*>(c) : nullptr;
    }
}

}  // namespace engine
