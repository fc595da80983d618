#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/core/Math.h"

namespace engine {

class World;
class Object;
class Transform;

/// One clear content error: file, JSON path and what is wrong.
struct ContentError {
    std::string file;
    std::string path;
    std::string message;
    std::string ToString() const { return file + ": " + (path.empty() ? "" : path + ": ") + message; }
};

/// Installs the scene loader and the data-asset loaders on a world.
void InstallContent(World& world);

/// Loads content/build.json (a "scenes" array of scene paths) into the world's build list.
std::string LoadBuildList(World& world, const std::string& path = "build.json");

/// A copy of the template under parent (keeping the template's local placement), in parent's
/// scene or the active one. Null (and one logged error) on bad content.
Object* Instantiate(const Template* t, Transform* parent = nullptr);
/// A copy at a world position and rotation.
Object* Instantiate(const Template* t, vec3 position, quat rotation, Transform* parent = nullptr);
/// Like Instantiate, but returns the error instead of logging it.
Object* TryInstantiate(const Template* t, Transform* parent, std::string& error);

/// A check of the game's own content rules, run by ValidateContent; appends one line per error.
using ContentRule = std::function<void(std::vector<std::string>& errors)>;
void AddContentRule(std::string name, ContentRule rule);

/// A check of the objects one file builds (a scene, or a copy of a template), run by
/// ValidateContent after their references are resolved and before they are thrown away (no code
/// of theirs has run); appends one line per error.
using BuiltObjectsRule =
    std::function<void(const std::vector<Object*>& built, std::vector<std::string>& errors)>;
void AddBuiltObjectsRule(std::string name, BuiltObjectsRule rule);

/// Loads every scene of the build list (without running any of its code) and every asset file
/// under the content root, then runs the content rules; one line per error, empty when clean.
std::vector<std::string> ValidateContent(World& world);

}  // namespace engine
