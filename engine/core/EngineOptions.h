#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// How a world is put together: which back ends the services use.
struct EngineOptions {
    bool headless = true;  // null renderer and null audio, scripted input
    uint64_t seed = 1;
    std::string contentRoot;  // empty: the source tree's content/
};

}  // namespace engine
