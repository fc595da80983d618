#pragma once
#include <string>

namespace engine {

class Object;
class World;

/// A screen over everything that says the game stopped on broken content, and what it was. The
/// desktop loop shows it when the world reports a content fault, instead of leaving the player in a
/// game that cannot go on. It takes every press, survives scene changes and stays until the window
/// is closed.
Object& ShowErrorScreen(World& world, const std::string& error);

}  // namespace engine
