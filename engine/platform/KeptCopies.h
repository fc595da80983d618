#pragma once
#include <string>
#include <vector>

namespace engine {

/// Copies of something that could not be read, kept aside for the player instead of being
/// overwritten. They are named base, base.1, base.2, ... in the order they were made; a new copy
/// always gets a number above every existing one, so it never replaces an earlier copy, and only
/// the newest kKeep are kept.
struct KeptCopies {
    static constexpr int kKeep = 10;

    /// The copy number of name (0 for base itself), or -1 when name is not a copy of base.
    static int Number(const std::string& base, const std::string& name);
    static std::string Name(const std::string& base, int number);
    /// The number for a new copy, given the names that exist (copies of base or not).
    static int Next(const std::string& base, const std::vector<std::string>& names);
    /// The copies to remove, oldest first, once a new copy has joined names.
    static std::vector<std::string> Surplus(const std::string& base, const std::vector<std::string>& names);
};

}  // namespace engine
