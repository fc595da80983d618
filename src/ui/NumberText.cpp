/*
 * Turns a float into short decimal text by trying growing digit counts through the C library's
 * formatting and parsing.
 */
#include "ui/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Digits of v rounded to `digits` significant places, in exponent form ("d.ddde+XX").
std::string Scientific(float v, int digits) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
    return buf;
}

// Fewest significant digits (1..7) whose rounding reads back as the same float.
int DigitsNeeded(float v) {
    for (int d = 1; d < 7; ++d)
        if (std::strtof(Scientific(v, d).c_str(), nullptr) == v) return d;
    // The cap, returned untested: some floats need up to nine digits, and their text does not read
    // back exactly.
    return 7;
}

std::string StripZeros(std::string s) {
    // Without a point the zeros belong to the number: "100" must not become "1".
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::string GeneralNumberText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal too, so it loses its sign.
    if (value == 0) return "0";
    const int digits = DigitsNeeded(value);
    const std::string sci = Scientific(value, digits);
    const size_t e = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + e + 1);
    if (exponent >= -4 && exponent < 7) {
        char buf[64];
        // 1.5 has 2 digits at exponent 0, giving 1 decimal; 100 has 1 digit at exponent 2, giving
        // -2, held at 0.
        const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
        std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
        return StripZeros(buf);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return StripZeros(sci.substr(0, e)) + exp;
}
