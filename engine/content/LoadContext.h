#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;

/// State of one file being read: its path, its id scope and the references to resolve once
/// every object of the file exists.
struct LoadContext {
    std::string file;
    std::unordered_map<std::string, Object*>* ids = nullptr;  // null: references to objects not allowed
    std::vector<std::function<std::string()>>* deferred = nullptr;
};

}  // namespace engine
