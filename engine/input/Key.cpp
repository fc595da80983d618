/*
 * Maps keys to their names and back through one table indexed by the enum's value, built on first
 * use. KeyName indexes it directly, while KeyFromName searches it from the front.
 */
#include "engine/input/Key.h"

#include <array>
#include <string>

namespace engine {

namespace {

// The letter and digit loops rely on A to Z and Alpha0 to Alpha9 being consecutive in the enum. A
// key added elsewhere needs its own row in rest, or its name stays empty. The table lives until
// the program ends, so the views KeyName returns stay valid.
const std::array<std::string, kKeyCount>& Names() {
    static const std::array<std::string, kKeyCount> names = [] {
        std::array<std::string, kKeyCount> n;
        n[int(Key::None)] = "None";
        for (int i = 0; i < 26; ++i)
            n[int(Key::A) + i] = std::string(1, char('A' + i));
        for (int i = 0; i < 10; ++i)
            n[int(Key::Alpha0) + i] = "Alpha" + std::to_string(i);
        const std::pair<Key, const char*> rest[] = {
            {Key::Space, "Space"},
            {Key::Escape, "Escape"},
            {Key::Return, "Return"},
            {Key::Tab, "Tab"},
            {Key::Backspace, "Backspace"},
            {Key::LeftShift, "LeftShift"},
            {Key::RightShift, "RightShift"},
            {Key::LeftControl, "LeftControl"},
            {Key::RightControl, "RightControl"},
            {Key::LeftAlt, "LeftAlt"},
            {Key::RightAlt, "RightAlt"},
            {Key::UpArrow, "UpArrow"},
            {Key::DownArrow, "DownArrow"},
            {Key::LeftArrow, "LeftArrow"},
            {Key::RightArrow, "RightArrow"},
        };
        for (auto& [k, s] : rest)
            n[int(k)] = s;
        return n;
    }();
    return names;
}

}  // namespace

std::string_view KeyName(Key k) {
    int i = static_cast<int>(k);
    if (i < 0 || i >= kKeyCount) return "None";
    return Names()[i];
}

Key KeyFromName(std::string_view name) {
    auto& n = Names();
    // Starts past None, since a failed search returns that anyway.
    for (int i = 1; i < kKeyCount; ++i)
        if (n[i] == name) return static_cast<Key>(i);
    return Key::None;
}

}  // namespace engine
