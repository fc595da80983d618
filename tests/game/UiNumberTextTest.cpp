/*
 * Feeds floats to GeneralNumberText and compares the exact text, covering plain decimals,
 * negatives, rounding and the switch to an exponent at both ends.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "ui/NumberText.h"

namespace {

struct Case {
    float value;
    const char* text;
    // GoogleTest finds this by argument lookup and names a failing case by its expected text
    // instead of dumping its bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.text; }
};

class GeneralNumber : public ::testing::TestWithParam<Case> {};

TEST_P(GeneralNumber, WritesTheFewestDigitsAndSwitchesToExponentAtTenMillion) {
    EXPECT_EQ(GeneralNumberText(GetParam().value), GetParam().text);
}

// Seven significant digits are the limit: a third ends after seven threes, and 16777217, which a
// float holds as 16777216, rounds to 1.677722E+07. On the small side 0.0001 stays plain and
// 0.00001 does not.
INSTANTIATE_TEST_SUITE_P(Values, GeneralNumber,
                         ::testing::Values(Case{1.5f, "1.5"}, Case{2, "2"}, Case{100, "100"}, Case{0, "0"},
                                           Case{95, "95"}, Case{0.1f, "0.1"}, Case{103.25f, "103.25"},
                                           Case{-7.5f, "-7.5"}, Case{9999999, "9999999"},
                                           Case{10000000, "1E+07"}, Case{12345678, "1.234568E+07"},
                                           Case{static_cast<float>(16777217), "1.677722E+07"},
                                           Case{0.0001f, "0.0001"}, Case{0.00001f, "1E-05"},
                                           Case{1.0f / 3, "0.3333333"}));

}  // namespace
