/*
 * Runs coroutines on behalf of components. Start takes over a routine's frame and steps it to its
 * first wait; the resume passes step it again when that wait is over. The awaitables reach the
 * scheduler through the current world and record their wait on current_, the entry being stepped.
 * Stopping a routine only marks its entry finished: the frame itself goes in Purge, or with the
 * scheduler.
 */
#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

void Seconds::await_suspend(coro::coroutine_handle<>) const {
    World::current().routines().WaitSeconds(seconds);
}
void NextFixedStep::await_suspend(coro::coroutine_handle<>) const {
    World::current().routines().WaitFixedStep();
}
void NextFrame::await_suspend(coro::coroutine_handle<>) const {
    World::current().routines().WaitFrame();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

RoutineId RoutineScheduler::Start(Component& starter, Routine r) {
    Routine::Handle h = r.Release();
    if (!h) return 0;
    Object& owner = starter.object();
    auto entry = std::make_unique<Entry>();
    entry->handle = h;
    entry->id = ++lastId_;
    entry->starter = &starter;
    entry->owner = &owner;
    // Deactivation raises the object's epoch, so a routine started at epoch 3 stays ended even
    // when the object is active again at epoch 4.
    entry->epoch = owner.activationEpoch_;
    // Entries live on the heap, so this reference survives entries_ growing when the routine
    // starts others during its first step.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    const RoutineId id = e.id;
    if (!OwnerLive(e)) {
        e.finished = true;  // an inactive object starts nothing
        return id;
    }
    Resume(e);
    return id;
}

bool RoutineScheduler::Waits(RoutineId id) const {
    for (const auto& e : entries_)
        if (e->id == id) return !e->finished && OwnerLive(*e);
    return false;
}

bool RoutineScheduler::OwnerLive(const Entry& e) const {
    Object* o = e.owner.get();
    return e.starter && o && o->activeInHierarchy() && o->activationEpoch_ == e.epoch;
}

// Steps can nest, as when a routine starts another, so the outer entry is put back afterwards. The
// wait is cleared before resuming because the awaitable reached in this step sets it anew.
void RoutineScheduler::Resume(Entry& e) {
    Entry* outer = current_;
    current_ = &e;
    e.wait = Wait::None;
    e.running = true;
    e.handle.resume();
    e.running = false;
    current_ = outer;
    if (e.handle.done()) e.finished = true;
}

void RoutineScheduler::WaitSeconds(float seconds) {
    if (!ENGINE_ASSERT(current_, "co_await Seconds outside a routine started with StartRoutine")) return;
    current_->wait = Wait::Seconds;
    current_->wakeAt = world_.now + seconds;
    // ResumeTimed asks for a later frame than this one, so even Seconds(0) waits until the next
    // frame.
    current_->frame = world_.frameCount();
}

void RoutineScheduler::WaitFixedStep() {
    if (!ENGINE_ASSERT(current_, "co_await NextFixedStep outside a routine started with StartRoutine"))
        return;
    current_->wait = Wait::Fixed;
    current_->frame = world_.frameCount();
}

void RoutineScheduler::WaitFrame() {
    if (!ENGINE_ASSERT(current_, "co_await NextFrame outside a routine started with StartRoutine")) return;
    current_->wait = Wait::Frame;
    current_->frame = world_.frameCount();
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred due) {
    // Snapshot: routines that start or re-wait during this pass wait for the next one.
    std::vector<Entry*> ready;
    for (auto& e : entries_)
        if (!e->finished && !e->running && due(*e)) ready.push_back(e.get());
    for (Entry* e : ready) {
        // A routine stepped earlier in this pass may have ended this one, so it is tested again.
        if (e->finished || !due(*e)) continue;
        if (!OwnerLive(*e)) {
            e->finished = true;
            continue;
        }
        Resume(*e);
    }
}

void RoutineScheduler::ResumeFixed() {
    // The frame is not compared here: one frame may hold several physics steps, and a routine can
    // wait for each of them.
    ResumeWhere([](const Entry& e) { return e.wait == Wait::Fixed; });
}

void RoutineScheduler::ResumeTimed() {
    const long frame = world_.frameCount();
    const float now = world_.now;
    ResumeWhere([frame, now](const Entry& e) {
        return (e.wait == Wait::Seconds && e.frame < frame && now >= e.wakeAt) ||
               (e.wait == Wait::Frame && e.frame < frame);
    });
}

void RoutineScheduler::StopAll(const Object& owner) {
    for (auto& e : entries_)
        if (e->owner.get() == &owner) e->finished = true;
}

void RoutineScheduler::StopAll(const Component& starter) {
    for (auto& e : entries_)
        if (e->starter.get() == &starter) e->finished = true;
}

void RoutineScheduler::Purge() {
    // Ends waiting routines whose starter or owner is gone or was deactivated, so the next loop
    // destroys their frames too. A running frame cannot be destroyed under itself and is left for
    // a later purge.
    for (auto& e : entries_)
        if (!e->running && !e->finished && !OwnerLive(*e)) e->finished = true;
    for (auto& e : entries_)
        if (e->finished && !e->running && e->handle) std::exchange(e->handle, {}).destroy();
    // A routine may purge (by unloading a scene) in the middle of a resume pass, which still
    // holds pointers to the entries: those go at the next purge.
    if (current_) return;
    std::erase_if(entries_, [](const auto& e) { return !e->handle; });
}

}  // namespace engine
