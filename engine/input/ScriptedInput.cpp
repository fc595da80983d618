/*
 * Keeps a list of events, each tagged with the frame it is due in. The building calls stamp new
 * entries with the current cursor, and Poll hands over and removes those that are due.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine {

ScriptedInput& ScriptedInput::At(long frame) {
    // Negative frames become 0, because -1 is the mark for the next poll.
    cursor_ = frame < 0 ? 0 : frame;
    return *this;
}

ScriptedInput& ScriptedInput::Next() {
    cursor_ = -1;
    return *this;
}

ScriptedInput& ScriptedInput::Add(const InputEvent& e) {
    entries_.push_back({cursor_, e});
    return *this;
}

ScriptedInput& ScriptedInput::PointerDown(float x, float y, int button) {
    lastPos_ = {x, y};
    InputEvent e;
    e.type = InputEvent::Type::PointerDown;
    e.button = button;
    e.pos = lastPos_;
    return Add(e);
}

ScriptedInput& ScriptedInput::PointerMove(float x, float y) {
    lastPos_ = {x, y};
    InputEvent e;
    e.type = InputEvent::Type::PointerMove;
    e.pos = lastPos_;
    return Add(e);
}

ScriptedInput& ScriptedInput::PointerUp(int button) {
    InputEvent e;
    e.type = InputEvent::Type::PointerUp;
    e.button = button;
    // Reuses the position of the latest PointerDown or PointerMove call, or (0, 0) before either.
    e.pos = lastPos_;
    return Add(e);
}

ScriptedInput& ScriptedInput::KeyDown(Key k) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = k;
    return Add(e);
}

ScriptedInput& ScriptedInput::KeyUp(Key k) {
    InputEvent e;
    e.type = InputEvent::Type::KeyUp;
    e.key = k;
    return Add(e);
}

ScriptedInput& ScriptedInput::ScreenSize(int width, int height) {
    InputEvent e;
    e.type = InputEvent::Type::ScreenSize;
    e.size = {width, height};
    return Add(e);
}

size_t ScriptedInput::pending() const {
    return entries_.size();
}

long ScriptedInput::lastFrame() const {
    // Entries for the next poll carry -1, so a list holding only those also gives -1.
    long last = -1;
    for (auto& en : entries_)
        last = std::max(last, en.frame);
    return last;
}

void ScriptedInput::Poll(long frame, std::vector<InputEvent>& out) {
    auto due = [frame](const Entry& en) { return en.frame <= frame; };  // -1 (next poll) is always due
    for (auto& en : entries_)
        if (due(en)) out.push_back(en.event);
    // Removed only after copying, with the same test, so each entry is delivered once; the rest
    // keep their order.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), due), entries_.end());
}

}  // namespace engine
