#pragma once
#include "app/Options.h"

namespace app {

/// Runs the game with the given options; returns the process exit code.
int Run(const Options& options);

}  // namespace app
