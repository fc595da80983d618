/*
 * Checks how JSON text is read into the plain and the key-ordered document types, and how input is
 * shortened for error lines. Two helpers build large texts. A parameterised test feeds each
 * refused text to both document types and compares the errors; the remaining tests cover accepted
 * input and excerpts. ParseJson reports through its return value: an empty string is success,
 * anything else is the error.
 */
#include "engine/core/Json.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Nested(2) gives "[[]]". With the object strings the innermost braces hold a key without a value,
// so that text is malformed as well as deep, and the depth error has to come first.
std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]") {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += open;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// ManyKeys(2, "z") gives {"k0":0,"k1":1,"z":0}. Passing "k3" with n = 40 makes the last of the 41
// members a duplicate.
std::string ManyKeys(int n, const std::string& repeated) {
    std::string s = "{";
    for (int i = 0; i < n; ++i)
        s += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    return s + "\"" + repeated + "\":0}";
}

struct Refused {
    const char* name;
    std::string text;
    std::string says;  // a part of the one-line error
};

void PrintTo(const Refused& r, std::ostream* os) {
    *os << r.name;
}

class JsonRefused : public ::testing::TestWithParam<Refused> {};

// Both document types refuse the same texts with the same line; the error is short whatever the
// size of the input.
TEST_P(JsonRefused, WithOneShortLineAndANullDocument) {
    const Refused& r = GetParam();
    // Both start as empty objects, so the null checks below prove that a failed parse overwrites
    // its output.
    json plain = json::object();
    ordered_json ordered = ordered_json::object();
    const std::string a = ParseJson(r.text, plain);
    const std::string b = ParseJson(r.text, ordered);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find(r.says), std::string::npos) << a;
    EXPECT_EQ(a.find('\n'), std::string::npos) << a;
    EXPECT_LT(a.size(), 200u) << a;
    EXPECT_TRUE(plain.is_null());
    EXPECT_TRUE(ordered.is_null());
}

INSTANTIATE_TEST_SUITE_P(
    Json, JsonRefused,
    ::testing::Values(
        Refused{"DeepArrays", Nested(50000), "/0/0/0/0/.../0/0/0: nested deeper than 128 levels"},
        Refused{"DeepObjects", Nested(129, "{\"a\":", "}"), "nested deeper than 128 levels"},
        Refused{"DeepUnderAKey", "{\"playerInfo\":" + Nested(200) + "}", "/playerInfo/0/0/0/..."},
        Refused{"RepeatedKey", R"({"GameData":"{}","GameData":""})", "/: the key \"GameData\" appears twice"},
        Refused{"RepeatedNestedKey", R"({"p":[{"money":5,"money":900}]})",
                "/p/0: the key \"money\" appears twice in one object"},
        Refused{"RepeatedPastTheScan", ManyKeys(40, "k3"), "the key \"k3\" appears twice"},
        Refused{"RepeatedLongKey",
                "{\"" + std::string(100000, 'x') + "\":1,\"" + std::string(100000, 'x') + "\":2}",
                "the key \"xxxxxxxxxxxxxxxx"},
        Refused{"Syntax", "{\n\"a\": 1,\n oops}", "malformed JSON: parse error at line 3, column 2"},
        Refused{"UnclosedLongString", "{\"a\":\"" + std::string(1 << 20, 'y'), "last read: '\"yyyyyy"},
        Refused{"LongNumberOverflow", "[1" + std::string(5000, '0') + "e999]",
                "number overflow parsing '1000"},
        Refused{"Empty", "", "malformed JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Json, ReadsWhatTheBoundsAllowAndKeepsKeyOrderWhereAsked) {
    json deep;
    // 128 is the last depth accepted; the DeepObjects case above is one level over.
    EXPECT_EQ(ParseJson(Nested(128), deep), "");
    EXPECT_EQ(deep.dump(), Nested(128));

    ordered_json ordered;
    ASSERT_EQ(ParseJson(ManyKeys(40, "z"), ordered), "");
    EXPECT_EQ(ordered.size(), 41u);
    EXPECT_EQ(ordered.begin().key(), "k0");
    EXPECT_EQ((--ordered.end()).key(), "z");
    // Sorted keys would put k10 before k2, so equal text shows that insertion order was kept.
    EXPECT_EQ(ordered.dump(), ManyKeys(40, "z"));

    // Repeated names are the same value in different objects, and allowed when salvaging.
    json two;
    EXPECT_EQ(ParseJson(R"([{"a":1},{"a":2}])", two), "");
    json last;
    JsonReadOptions salvage;
    salvage.refuseRepeatedKeys = false;
    EXPECT_EQ(ParseJson(R"({"a":1,"a":2})", last, salvage), "");
    // With the check switched off, the later value wins.
    EXPECT_EQ(last.dump(), R"({"a":2})");
}

TEST(Json, ExcerptsAreShortAndOneLine) {
    EXPECT_EQ(Excerpt("plain"), "plain");
    EXPECT_EQ(Excerpt(std::string(100, 'a'), 10), "aaaaaaaaaa...");
    // The backslash is escaped too, which keeps a literal \x0a in the input apart from an escaped
    // newline.
    EXPECT_EQ(Excerpt("two\nlines\\\xff"), "two\\x0alines\\x5c\\xff");
}

}  // namespace
