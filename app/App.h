#pragma once
#include <memory>

#include "app/Options.h"

namespace engine {
class KeyValueStore;
}

namespace app {

/// The store a desktop or headless run plays on: the file --store names; memory for a headless
/// run without one, and for --level (its made-up record never reaches the player's own store);
/// else the player's store file.
std::unique_ptr<engine::KeyValueStore> OpenStore(const Options& options);

/// Runs the game with the given options; returns the process exit code.
int Run(const Options& options);

}  // namespace app
