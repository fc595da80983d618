#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Object;
class World;

/// Runs the world's routines. A routine belongs to the component that started it and never takes
/// another step once that component is destroyed or its object is deactivated or destroyed; its
/// frame is destroyed by the end of that frame, before the component's memory goes, and never
/// while it is running.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(World& w) : world_(w) {}
    ~RoutineScheduler();

    RoutineId Start(Component& starter, Routine r);
    /// Whether the routine still waits for a step: false once it has returned or been ended.
    bool Waits(RoutineId id) const;
    /// Ends every routine of owner's components (now, or after the running one returns to its wait).
    void StopAll(const Object& owner);
    /// Ends every routine starter started.
    void StopAll(const Component& starter);

    // Called by the awaitables of the routine being run.
    void WaitSeconds(float seconds);
    void WaitFixedStep();
    void WaitFrame();

    /// Routines waiting for the next physics step (called after each step).
    void ResumeFixed();
    /// Routines whose game-time or next-frame wait is over (called after OnUpdate).
    void ResumeTimed();
    /// Destroys the frames of routines whose owners are gone or inactive.
    void Purge();
    size_t count() const { return entries_.size(); }
    /// True while a routine's step runs (its frame, and its owner, must stay).
    bool running() const { return current_ != nullptr; }

  private:
    enum class Wait { None, Seconds, Fixed, Frame };
    struct Entry {
        coro::coroutine_handle<> handle;
        RoutineId id = 0;
        Ref<Component> starter;
        Ref<Object> owner;
        uint32_t epoch = 0;
        Wait wait = Wait::None;
        float wakeAt = 0;
        long frame = 0;  // frame in which the wait began
        bool running = false;
        bool finished = false;
    };
    bool OwnerLive(const Entry& e) const;
    void Resume(Entry& e);
    template <class Pred>
    void ResumeWhere(Pred due);

    World& world_;
    std::vector<std::unique_ptr<Entry>> entries_;
    Entry* current_ = nullptr;
    RoutineId lastId_ = 0;
};

}  // namespace engine
