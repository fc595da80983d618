#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// How a world is put together: which back ends the services use.
struct EngineOptions {
    bool headless = true;  // null renderer and null audio, scripted input
    /// Whether opening a web address starts the browser: only the windowed game played by a
    /// person. Headless, replay, bot and test runs start no outside program (see PlatformSystem).
    bool startsPrograms = false;
    uint64_t seed = 1;
    std::string contentRoot;  // empty: the source tree's content/
};

}  // namespace engine
