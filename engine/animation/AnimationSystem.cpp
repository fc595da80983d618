/*
 * Keeps the lists of enabled Animators and ClipPlayers and advances them once a frame with the
 * same time step, animators first. Players add and remove themselves through Add and Remove.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    // A second Add of the same player is ignored; a duplicate entry would advance it twice a
    // frame.
    Ref<T> r(item);
    if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
}
template <class T>
void RemoveRef(std::vector<Ref<T>>& list, T& item) {
    Ref<T> r(item);
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
}
// Walks a snapshot: callbacks may enable, disable or destroy any player mid-walk.
template <class T>
void AdvanceAll(std::vector<Ref<T>>& list, std::vector<Ref<T>>& snapshot, float dt) {
    // A player added to this list during the walk waits for the next frame.
    snapshot = list;
    for (const Ref<T>& r : snapshot)
        if (T* p = r.get(); p && p->isActiveAndEnabled()) p->Advance(dt);
    // Drops references whose player was destroyed without being removed.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}
}  // namespace

void AnimationSystem::Animate() {
    float dt = Time::delta();
    AdvanceAll(animators_, animatorSnapshot_, dt);
    AdvanceAll(players_, playerSnapshot_, dt);
}

void AnimationSystem::Add(Animator& a) {
    AddOnce(animators_, a);
}
void AnimationSystem::Remove(Animator& a) {
    RemoveRef(animators_, a);
}
void AnimationSystem::Add(ClipPlayer& p) {
    AddOnce(players_, p);
}
void AnimationSystem::Remove(ClipPlayer& p) {
    RemoveRef(players_, p);
}

// Checks that a world exists before asking for the current one.
AnimationSystem* AnimationSystem::Get() {
    return World::exists() ? World::current().GetSystem<AnimationSystem>() : nullptr;
}

}  // namespace engine
