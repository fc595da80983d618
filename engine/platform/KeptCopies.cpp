/*
 * Translates between copy names and numbers, and works out from a list of names which number comes
 * next and which copies are surplus. It does not touch the disk: the caller lists, moves and
 * removes. Number undoes Name for every number from 0 up.
 */
#include "engine/platform/KeptCopies.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace engine {

int KeptCopies::Number(const std::string& base, const std::string& name) {
    if (name == base) return 0;
    if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.')
        return -1;
    const char* first = name.data() + base.size() + 1;
    const char* last = name.data() + name.size();
    if (*first == '0' || *first == '+' || *first == '-') return -1;  // one spelling per number
    int n = 0;
    auto [p, ec] = std::from_chars(first, last, n);
    // Trailing text ("base.3x") leaves p short of last, and a number past int's range sets ec;
    // both give -1.
    return ec == std::errc() && p == last && n > 0 ? n : -1;
}

std::string KeptCopies::Name(const std::string& base, int number) {
    return number == 0 ? base : base + "." + std::to_string(number);
}

int KeptCopies::Next(const std::string& base, const std::vector<std::string>& names) {
    // With no copies, -1 makes the first number 0, the bare base. With base and base.2 the next is
    // 3; the gap is not reused.
    int top = -1;
    for (const std::string& name : names)
        top = std::max(top, Number(base, name));
    return top < INT_MAX ? top + 1 : INT_MAX;  // a taken name then fails the move; nothing is replaced
}

std::vector<std::string> KeptCopies::Surplus(const std::string& base, const std::vector<std::string>& names) {
    std::vector<int> numbers;
    for (const std::string& name : names)
        if (int n = Number(base, name); n >= 0) numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> out;
    // Twelve copies drop the two lowest. Adding kKeep to i avoids the unsigned wrap that size() -
    // kKeep would give below ten.
    for (size_t i = 0; i + kKeep < numbers.size(); ++i)
        out.push_back(Name(base, numbers[i]));
    return out;
}

}  // namespace engine
