/*
 * Works on lists of names alone and touches no storage. Number and Name convert between a name and
 * its number and must agree on the spelling. The caller makes its copy under NewName's result,
 * adds that name to the list, then removes what Surplus returns.
 */
#include "engine/platform/KeptCopies.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace engine {

namespace {

std::vector<long long> Numbers(const std::string& base, const std::vector<std::string>& names) {
    std::vector<long long> numbers;
    for (const std::string& name : names)
        if (long long n = KeptCopies::Number(base, name); n >= 0) numbers.push_back(n);
    // NewName's gap search needs ascending numbers without repeats: 0, 1, 1, 2 would stop at the
    // second 1 and offer 2, which is taken.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

}  // namespace

long long KeptCopies::Number(const std::string& base, const std::string& name) {
    if (name == base) return 0;
    if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.')
        return -1;
    const char* first = name.data() + base.size() + 1;
    const char* last = name.data() + name.size();
    if (*first == '0' || *first == '+' || *first == '-') return -1;  // one spelling per number
    long long n = 0;
    auto [p, ec] = std::from_chars(first, last, n);
    // Trailing characters ("base.7x") leave p short of last, and a number too big for long long
    // sets ec; both give -1.
    return ec == std::errc() && p == last && n > 0 ? n : -1;
}

std::string KeptCopies::Name(const std::string& base, long long number) {
    return number == 0 ? base : base + "." + std::to_string(number);
}

std::string KeptCopies::NewName(const std::string& base, const std::vector<std::string>& names) {
    const std::vector<long long> taken = Numbers(base, names);
    if (taken.empty()) return Name(base, 0);
    if (taken.back() < LLONG_MAX) return Name(base, taken.back() + 1);
    // Someone left a copy with the last number there is: take the first gap instead.
    long long n = 0;
    // With 0, 1 and 3 taken, n is 2 when t is 3, so the result is base.2.
    for (long long t : taken) {
        if (t != n) break;
        ++n;
    }
    return Name(base, n);
}

std::vector<std::string> KeptCopies::Surplus(const std::string& base, const std::vector<std::string>& names,
                                             const std::string& made) {
    std::vector<std::string> out;
    // A copy that filled a gap can have a low number and would otherwise be removed as the oldest.
    const long long mine = Number(base, made);
    // With twelve others, 0 to 11, the loop below returns 0, 1 and 2; nine stay beside made.
    // Adding to i, not subtracting from the unsigned size, keeps short lists from wrapping.
    std::vector<long long> others;
    for (long long n : Numbers(base, names))
        if (n != mine) others.push_back(n);
    // The copy just made counts as the newest, so kKeep - 1 of the others stay beside it.
    for (size_t i = 0; i + (kKeep - 1) < others.size(); ++i)
        out.push_back(Name(base, others[i]));
    return out;
}

std::string KeptCopies::List(const std::vector<std::string>& names) {
    constexpr size_t kNamed = 3;
    std::string out;
    for (size_t i = 0; i < names.size() && i < kNamed; ++i)
        out += (i ? ", " : "") + names[i];
    if (names.size() > kNamed) out += " and " + std::to_string(names.size() - kNamed) + " more";
    return out;
}

}  // namespace engine
