#pragma once
#include <string>
#include <vector>

namespace engine {

/// Copies of something that could not be read, kept aside for the player instead of being
/// overwritten: files beside the store, or keys inside it. They are named base, base.1, base.2,
/// ... in the order they were made. A new copy never takes the name of anything that exists,
/// whatever names are already there, and only the newest kKeep copies are kept.
struct KeptCopies {
    static constexpr int kKeep = 10;

    /// The copy number of name (0 for base itself), or -1 when name is not a copy of base (only
    /// the plain decimal spelling counts: "base.007" is some other name).
    static long long Number(const std::string& base, const std::string& name);
    static std::string Name(const std::string& base, long long number);
    /// The name for a new copy, given every name that exists (copies of base or not): the number
    /// after the highest copy's, or, once numbers run out there, the lowest one that is free.
    static std::string NewName(const std::string& base, const std::vector<std::string>& names);
    /// The copies to remove, oldest first, once the copy made has joined names; made itself is
    /// never among them, whatever its number.
    static std::vector<std::string> Surplus(const std::string& base, const std::vector<std::string>& names,
                                            const std::string& made);
    /// Names for one log line: "a, b, c and 7 more" (a folder may hold thousands).
    static std::string List(const std::vector<std::string>& names);
};

}  // namespace engine
