/*
 * Runs the JSON field reader and writer directly on a probe, without loading a scene. The first
 * test feeds small JSON objects to ReadFields and checks either the value that arrived or the
 * start of the error text. The second reads one object and asks the writer of each authored field
 * for the same JSON back. Both get the field list from the type registry, which ContentWorld
 * fills, so it has to be constructed before Types::Find is called.
 */
#include <gtest/gtest.h>

#include "engine/content/LoadContext.h"
#include "tests/engine/content/Probe.h"

namespace engine::testing {
namespace {

// A row with an empty error must supply a check, since the loop asserts that there is one. A row
// with an error leaves it null.
struct FieldCase {
    std::string fields;  // JSON object of fields
    std::string error;   // expected error text, empty when the value is accepted
    std::function<bool(const Probe&)> check = nullptr;
};

TEST(Fields, EachKindReadsItsValuesAndNamesTheWrongOnes) {
    ContentWorld cw;
    const TypeInfo* probe = Types::Find("Probe");
    ASSERT_NE(probe, nullptr);
    // 3000000000 is a whole number but exceeds the 2147483647 a 32-bit int can hold, so it gets
    // the same error as 2.5. Gait has the values 0, 1 and 5, so the number 5 is accepted and 3 is
    // refused.
    const FieldCase cases[] = {
        {R"({"hp": 7, "speed": 2, "loud": true})", "",
         [](const Probe& p) { return p.hp == 7 && p.speed == 2 && p.loud; }},
        {R"({"hp": 2.5})", "/f/hp: expected a whole number"},
        {R"({"hp": 3000000000})", "/f/hp: expected a whole number"},
        {R"({"loud": 1})", "/f/loud: expected true or false"},
        {R"({"speed": "fast"})", "/f/speed: expected a number"},
        {R"({"offset": [1, 2, 3]})", "", [](const Probe& p) { return p.offset == vec3(1, 2, 3); }},
        {R"({"offset": [1, 2]})", "/f/offset: expected an array of 3 numbers"},
        {R"({"offset": [1, "2", 3]})", "/f/offset: expected an array of 3 numbers"},
        {R"({"facing": [0, 90, 0]})", "",
         [](const Probe& p) {
             // A quaternion and its negative are the same rotation, so the size of the dot product
             // is compared with 1 and its sign is ignored.
             return std::abs(glm::dot(p.facing, EulerDegrees({0, 90, 0}))) > 0.9999f;
         }},
        {R"({"facing": {"y": 90}})", "/f/facing: expected Euler angles in degrees [x, y, z]"},
        {R"({"tint": "#ff800080"})", "",
         [](const Probe& p) {
             // The pairs of hex digits are red, green, blue and alpha: ff is 255/255 = 1, 80 is
             // 128/255 and 00 is 0.
             return p.tint == Color{1, 128 / 255.0f, 0, 128 / 255.0f};
         }},
        {R"({"tint": [0.5, 0.25, 0]})", "",
         [](const Probe& p) {
             // With three numbers the alpha becomes 1.
             return p.tint == Color{0.5f, 0.25f, 0, 1};
         }},
        {R"({"tint": "#ff80zz"})", "/f/tint: expected a colour"},
        {R"({"tint": "orange"})", "/f/tint: expected a colour"},
        {R"({"gait": "Run"})", "", [](const Probe& p) { return p.gait == Gait::Run; }},
        {R"({"gait": 5})", "", [](const Probe& p) { return p.gait == Gait::Crawl; }},
        {R"({"gait": "Fly"})", "/f/gait: expected one of Walk, Run, Crawl"},
        {R"({"gait": 3})", "/f/gait: expected one of Walk, Run, Crawl"},
        {R"({"tags": ["a", 2]})", "/f/tags/1: expected a string"},
        {R"({"spawn": 4})", "/f/spawn: expected the path of a template file or null"},
        {R"({"spawn": null, "stats": null})", "", [](const Probe& p) { return !p.spawn && !p.stats; }},
        {R"({"target": 12})", "/f/target: expected the id of an object in this file (a string) or null"},
        {R"({"target": "someone"})", "/f/target: references to objects are not allowed here"},
        {R"({"hp": 1, "hpp": 2})", "/f/hpp: unknown field 'hpp' of Probe"},
        {R"([1])", "/f: expected an object of fields"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.fields);
        // A new probe for each row keeps values read by one row from satisfying the next.
        Probe p;
        // Under this context, with its two null pointers, an object id such as "someone" is
        // refused, while the number 12 is still reported as the wrong type.
        LoadContext ctx{"file.json", nullptr, nullptr};
        const std::string err = ReadFields(probe->fields, &p, json::parse(c.fields), ctx, "/f", "Probe");
        if (c.error.empty()) {
            EXPECT_EQ(err, "");
            ASSERT_TRUE(c.check);
            EXPECT_TRUE(c.check(p));
        } else {
            // Only the start is compared, so a message may go on after the expected text.
            EXPECT_EQ(err.substr(0, c.error.size()), c.error) << err;
        }
    }
}

TEST(Fields, WriteGivesBackWhatWasRead) {
    ContentWorld cw;
    const TypeInfo* probe = Types::Find("Probe");
    Probe p;
    LoadContext ctx{"file.json", nullptr, nullptr};
    // The input uses the forms the writer produces, or the comparison would fail: a colour as four
    // numbers and Crawl as its number 5.
    const json in =
        json::parse(R"({"hp": 9, "speed": 0.5, "loud": true, "offset": [1, 2, 3], "tint": [1, 0, 0, 1],
                                    "gait": 5, "tags": ["a"], "label": "x", "spawn": "templates/crate.json"})");
    ASSERT_EQ(ReadFields(probe->fields, &p, in, ctx, "/f", "Probe"), "");
    // The loop follows the keys of the input, so fields it does not name, such as facing, are not
    // compared.
    for (auto it = in.begin(); it != in.end(); ++it) {
        const FieldInfo* f = probe->FindField(it.key());
        ASSERT_NE(f, nullptr) << it.key();
        EXPECT_EQ(f->write(&p), it.value()) << it.key();
    }
    // Animation writes fields through their address.
    *static_cast<float*>(probe->FindField("speed")->address(&p)) = 4;
    EXPECT_EQ(p.speed, 4);
}

}  // namespace
}  // namespace engine::testing
