#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Starts a program (argv[0] looked up on PATH) without a shell and without waiting for it;
/// returns false when it could not be started.
using SpawnFunction = std::function<bool(const std::vector<std::string>& argv)>;

/// Starts argv with posix_spawnp (no shell); the child is reaped in the background.
bool SpawnDetached(const std::vector<std::string>& argv);

/// True for an absolute http or https address made only of characters an address may hold
/// (no spaces, quotes, backslashes, angle brackets or control characters).
bool IsOpenableUrl(const std::string& url);

/// Opens a web address in the external browser: `xdg-open URL`, the address as one argument.
/// Anything but http and https is refused with a log line. Returns whether a program was started.
bool OpenUrl(const std::string& url, const SpawnFunction& spawn = SpawnDetached);

}  // namespace engine
