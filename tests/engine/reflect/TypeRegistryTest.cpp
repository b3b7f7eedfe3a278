/*
 * Checks how a runtime's type registry reads JSON into registered records, writes them back, and
 * calls component methods by name. Reads go through the fixture's helper, which builds a fresh
 * context for each call and hands back success plus the error text. The tests then inspect the
 * record, write it out again, or look for the expected path and reason in the error. Calls by name
 * report through their return value and the log instead, so that test captures the log.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/Runtime.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace engine::test {
namespace {

using nlohmann::json;

// GoogleTest builds a new fixture, and with it a new Runtime, for each test. State kept in
// statics, such as Probe::Journal(), outlives the fixture, so a test that uses it has to clear it
// first.
class TypeRegistryTest : public ::testing::Test {
protected:
    TypeRegistryTest() : runtime(RuntimeOptions{.headless = true, .contentDir = FixtureContent()}) {
        // The types have to be registered before a test body runs, because reading, writing and
        // calls by name all look them up in this registry.
        RegisterTestTypes(runtime.types());
    }
    // Reads value into record and returns whether that worked. error is overwritten on every call,
    // also after a success, so one string can serve several reads in a test.
    template <typename T>
    bool Read(const json& value, T& record, std::string& error,
              ReadPolicy policy = ReadPolicy::Strict) {
        // The path and the object name are labels for the front of error messages; the JSON comes
        // from the caller, not from that path. They stay the same when the record is an Optionals.
        ReadContext context(runtime.types(), &runtime.resources(), "settings/Everything.json");
        context.objectPath = "Everything";
        context.policy = policy;
        bool ok = runtime.types().ReadRecord(value, record, context);
        error = context.error();
        return ok;
    }

    Runtime runtime;
};

TEST_F(TypeRegistryTest, RecordWithEveryFieldKindRoundTrips) {
    // nlohmann::json turns a braced list of pairs that start with a string into an object and
    // other lists into arrays, so "inner" becomes an object and "v2" an array. Some values sit at
    // a limit: 255 is the largest that small takes, and 1LL << 40 does not fit in 32 bits. The
    // second of the inners leaves out its label.
    json authored = {{"flag", true},
                     {"number", -42},
                     {"small", 255},
                     {"big", 1LL << 40},
                     {"ratio", 0.25},
                     {"precise", 1.0 / 3.0},
                     {"text", "hello"},
                     {"speed", 7},
                     {"v2", {1, 2}},
                     {"v3", {1, 2, 3}},
                     {"v4", {1, 2, 3, 4}},
                     {"rotation", {{"euler", {0, 90, 0}}}},
                     {"tint", "#FF800080"},
                     {"numbers", {3, 1, 2}},
                     {"switches", {true, false, true}},
                     {"inners", {{{"count", 1}, {"label", "a"}}, {{"count", 2}}}},
                     {"inner", {{"label", "solo"}}},
                     {"note", "Notes/Hello"}};
    Everything record;
    std::string error;
    ASSERT_TRUE(Read(authored, record, error)) << error;

    EXPECT_TRUE(record.flag);
    EXPECT_EQ(record.number, -42);
    EXPECT_EQ(record.small, 255);
    EXPECT_EQ(record.big, 1LL << 40);
    EXPECT_EQ(record.speed, Speed::Fast);  // by number
    EXPECT_EQ(record.v4, glm::vec4(1, 2, 3, 4));
    glm::vec3 forward = record.rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);  // 90° about Y turns +Z into +X
    EXPECT_FLOAT_EQ(record.tint.r, 1.0f);
    // In #FF800080 the green and alpha bytes are both 0x80, which is 128, so each becomes 128 /
    // 255, about 0.502.
    EXPECT_NEAR(record.tint.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(record.tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(record.switches, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(record.inners.size(), 2u);
    EXPECT_EQ(record.inners[1].count, 2);
    EXPECT_EQ(record.inner.label, "solo");
    // A resource field is authored as a path, and reading resolves it through the context's
    // resources, so the record ends up with the loaded object.
    ASSERT_NE(record.note.get(), nullptr);
    EXPECT_EQ(record.note->text(), "hello, designer\n");

    nlohmann::ordered_json written = runtime.types().WriteRecord(record);
    EXPECT_EQ(written["speed"], "Fast");  // enums are written by name
    EXPECT_EQ(written["note"], "Notes/Hello");
    Everything again;
    ASSERT_TRUE(Read(written, again, error)) << error;
    // Comparing the two written forms covers the fields without an equality operator on
    // Everything. The direct comparisons that follow catch a loss in the first writing, which
    // would look the same in both forms.
    EXPECT_EQ(runtime.types().WriteRecord(again), written);
    EXPECT_EQ(again.rotation, record.rotation);
    EXPECT_EQ(again.tint, record.tint);
    EXPECT_DOUBLE_EQ(again.precise, record.precise);
}

TEST_F(TypeRegistryTest, BadValuesNameTheFileTheRecordAndTheField) {
    struct Case {
        json value;
        std::string expected;
    };
    const std::string at = "settings/Everything.json › Everything › ";
    // Each value holds one fault, and the expected path grows with the nesting: a list adds
    // [index] and a nested record adds .field, as in inners[1].lable. A vector is reported as a
    // whole, so the text at index 1 of euler shows up at rotation.euler, while the one in numbers
    // is at numbers[1].
    std::vector<Case> cases = {
        {{{"flag", 1}}, at + "flag: expected true or false"},
        {{{"number", 1.5}}, at + "number: expected a whole number"},
        {{{"small", 256}}, at + "small: 256 is out of range"},
        {{{"small", -1}}, at + "small: -1 is out of range"},
        {{{"ratio", "fast"}}, at + "ratio: expected a number"},
        {{{"speed", "Medium"}}, at + "speed: no value 'Medium' in Speed (Slow, Fast)"},
        {{{"v3", {1, 2}}}, at + "v3: expected a list of 3 numbers"},
        {{{"rotation", {{"euler", {0, "x", 0}}}}},
         at + "rotation.euler: expected a list of 3 numbers"},
        {{{"tint", "#GG0000"}}, at + "tint: expected \"#RRGGBB\" or \"#RRGGBBAA\""},
        {{{"numbers", {1, "two"}}}, at + "numbers[1]: expected a whole number"},
        {{{"inners", {{{"count", 1}}, {{"lable", "x"}}}}},
         at + "inners[1].lable: unknown field 'lable' on 'Inner'"},
        {{{"note", "Notes/Missing"}}, at + "note: no resource 'Notes/Missing'"},
        {{{"colour", "#FFFFFF"}}, at + "colour: unknown field 'colour' on 'Everything'"},
    };
    for (const Case& test : cases) {
        Everything record;
        std::string error;
        EXPECT_FALSE(Read(test.value, record, error)) << test.value.dump();
        // A search instead of an equality check, because the message may go on after the expected
        // part, for example with the value it got.
        EXPECT_NE(error.find(test.expected), std::string::npos)
            << "for " << test.value.dump() << "\n got: " << error << "\n want: " << test.expected;
    }
}

TEST_F(TypeRegistryTest, WritingKeepsTheDeclarationOrderAndTheShortestFloatText) {
    Everything record;
    // 0.1f has no exact binary form: widened to double and printed as such it would read
    // 0.10000000149011612. The writer has to pick the shortest text that still names the same
    // float.
    record.ratio = 0.1f;
    record.v2 = {0.8f, 2.5f};
    // ordered_json keeps the order of insertion. A plain json object sorts its keys, and the
    // comparison with the declared fields would then fail.
    nlohmann::ordered_json written = runtime.types().WriteRecord(record);
    std::vector<std::string> keys;
    for (const auto& field : runtime.types().Find<Everything>()->fields) keys.push_back(field.name);
    std::vector<std::string> writtenKeys;
    for (const auto& [key, value] : written.items()) writtenKeys.push_back(key);
    EXPECT_EQ(writtenKeys, keys);
    EXPECT_EQ(written["ratio"].dump(), "0.1");
    EXPECT_EQ(written["v2"].dump(), "[0.8,2.5]");
}

TEST_F(TypeRegistryTest, OptionalFieldsReadAndWriteNullAsEmpty) {
    Optionals record;
    // The field starts out filled, so that the null below has something to empty.
    record.count = 5;
    std::string error;
    ASSERT_TRUE(Read(json{{"count", nullptr}, {"inner", {{"count", 2}}}}, record, error)) << error;
    EXPECT_FALSE(record.count.has_value()) << "null empties a strict read";
    ASSERT_TRUE(record.inner.has_value());
    EXPECT_EQ(record.inner->count, 2);
    // Empty optionals are written as null and not left out, and a filled one is written in full,
    // including the label that the JSON never set.
    EXPECT_EQ(runtime.types().WriteRecord(record).dump(),
              R"({"count":null,"inner":{"count":2,"label":""},"list":null})");

    // This read reuses the record from above: inner still holds a count of 2, which a lenient null
    // must not clear.
    ASSERT_TRUE(
        Read(json{{"inner", nullptr}, {"list", {1, 2}}}, record, error, ReadPolicy::Lenient))
        << error;
    EXPECT_TRUE(record.inner.has_value()) << "null leaves a lenient read's field as it is";
    EXPECT_EQ(record.list, (std::vector<int>{1, 2}));
    // Back to the default strict policy. An error inside an optional list still carries the index
    // of the element.
    EXPECT_FALSE(Read(json{{"list", {1, "two"}}}, record, error));
    EXPECT_NE(error.find("list[1]: expected a whole number, got string \"two\""), std::string::npos)
        << error;
}

TEST_F(TypeRegistryTest, LenientReadingMatchesAnyLetterCaseAndSkipsWhatItDoesNotKnow) {
    Everything record;
    record.text = "kept";
    record.number = 1;
    std::string error;
    // big and BIG both match the same field when case is ignored. The exact key has to supply the
    // value, so 4 is kept and 9 is dropped.
    json answer = {{"FLAG", true},
                   {"Small", 3.0},
                   {"ratio", 2},
                   {"text", nullptr},
                   {"INNER", {{"Label", "x"}, {"extra", 1}}},
                   {"Speed", "Fast"},
                   {"unknown", {1, 2}},
                   {"big", 4},
                   {"BIG", 9}};
    ASSERT_TRUE(Read(answer, record, error, ReadPolicy::Lenient)) << error;
    EXPECT_TRUE(record.flag);
    EXPECT_EQ(record.small, 3) << "3.0 is a whole number";
    EXPECT_EQ(record.text, "kept") << "null leaves the field";
    EXPECT_EQ(record.number, 1) << "a missing key leaves the field";
    EXPECT_EQ(record.inner.label, "x");
    EXPECT_EQ(record.speed, Speed::Fast);
    EXPECT_EQ(record.big, 4) << "an exact match wins";

    struct Case {
        json value;
        ReadPolicy policy;
        std::string expected;
    };
    const std::string at = "settings/Everything.json › Everything › ";
    // A lenient match is reported under the declared name, so "Small" appears as small, while an
    // unknown key in a strict read is quoted as written. 3.0 passes only the lenient read, since
    // strict wants an integer in the JSON itself; 3.5 fails in both.
    const Case cases[] = {
        {{{"Small", 3.5}}, ReadPolicy::Lenient, at + "small: expected a whole number"},
        {{{"small", 3.0}}, ReadPolicy::Strict, at + "small: expected a whole number"},
        {{{"FLAG", true}}, ReadPolicy::Strict, at + "FLAG: unknown field 'FLAG' on 'Everything'"},
    };
    for (const Case& test : cases) {
        Everything fresh;
        EXPECT_FALSE(Read(test.value, fresh, error, test.policy)) << test.value.dump();
        EXPECT_NE(error.find(test.expected), std::string::npos)
            << "got: " << error << "\n want: " << test.expected;
    }
}

TEST_F(TypeRegistryTest, MethodsAreCalledByNameWithATypedArgument) {
    LogCapture log;
    Object& object = runtime.CreateObject("Caller");
    Probe& probe = object.AddComponent<Probe>();
    Door& door = object.AddComponent<Door>();
    // The journal is shared by all probes, so it is emptied here to make sure that back() below
    // comes from this test.
    Probe::Journal().clear();

    EXPECT_TRUE(runtime.types().Call(probe, "SetValue", Value(3)));
    EXPECT_EQ(probe.value, 3);
    EXPECT_TRUE(runtime.types().Call(door, "SetSpeed", Value(2)));  // an int widens to a float
    EXPECT_FLOAT_EQ(door.speed, 2.0f);
    // This form takes the object and the component's type name, and finds the component on the
    // object itself.
    EXPECT_TRUE(runtime.types().Call(object, "Probe", "Say", Value("hey")));
    EXPECT_EQ(Probe::Journal().back(), "Caller.Say(hey)");

    // From here on each call must return false. A wrong argument, an unknown name and a method
    // that fails while running are all handled without an exception reaching the caller, and value
    // stays at 3.
    EXPECT_FALSE(runtime.types().Call(probe, "SetValue", Value("three")));
    EXPECT_TRUE(log.Contains("Probe.SetValue on 'Caller': takes an int argument, got a string"));
    EXPECT_FALSE(runtime.types().Call(probe, "Hit", Value(1)));
    EXPECT_FALSE(runtime.types().Call(probe, "Opn"));
    EXPECT_TRUE(log.Contains("no method 'Opn' on 'Probe'"));
    EXPECT_FALSE(runtime.types().Call(probe, "Explode"));
    EXPECT_TRUE(log.Contains("Probe.Explode on 'Caller' failed: boom"));
    EXPECT_EQ(probe.value, 3);
}

TEST_F(TypeRegistryTest, LayerNamesComeFromTheProjectFile) {
    EXPECT_EQ(runtime.types().LayerIndex("UI"), 5);
    EXPECT_EQ(runtime.types().LayerIndex("Enemies"), 8);
    // -1 stands for a name that is not found, the empty one included, so callers have to test for
    // it before they use the result as an index.
    EXPECT_EQ(runtime.types().LayerIndex("Nope"), -1);
    EXPECT_EQ(runtime.types().LayerIndex(""), -1);
}

}  // namespace
}  // namespace engine::test
