/*
 * Keeps behaviour types in a process-wide list, looked up by linear search on name.
 */
#include "engine/animation/StateMachineBehaviour.h"

#include <deque>

namespace engine {

namespace {
// A deque, because appending leaves earlier elements in place, so pointers from Find stay valid.
std::deque<StateBehaviourType>& Registry() {
    static std::deque<StateBehaviourType> types;
    return types;
}
}  // namespace

const StateBehaviourType* StateBehaviours::Find(std::string_view name) {
    for (auto& t : Registry())
        if (t.name == name) return &t;
    return nullptr;
}

void StateBehaviours::Add(StateBehaviourType type) {
    for (auto& t : Registry())
        if (t.name == type.name) {
            t = std::move(type);
            return;
        }
    Registry().push_back(std::move(type));
}

}  // namespace engine
