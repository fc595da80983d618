#pragma once
#include <string_view>

namespace engine {

/// Keyboard keys the game reads. Names (KeyName) are the ones recordings and bindings use.
// clang-format off
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Escape, Return, Tab, Backspace,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Count
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// "A", "Alpha1", "LeftShift", ...; "None" for Key::None and out-of-range values.
std::string_view KeyName(Key k);
/// The key with this name; Key::None when there is none.
Key KeyFromName(std::string_view name);

}  // namespace engine
