/*
 * Checks how reflected integer, enumeration and float fields take JSON numbers under the Strict
 * and Lenient policies. Read puts one value in a small document, reads it into a Numbers record
 * and returns the error text. A number out of range fails a strict read, while a lenient one
 * leaves a single-number field as it was and logs a line. Other unsuitable numbers, such as -0.5,
 * fail under both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/Runtime.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace engine::test {
namespace {

using nlohmann::json;

// One field of every integer width and signedness, plus a float; each starts at 7 so a value
// that is kept can be told from one that is read.
struct Numbers {
    int8_t i8 = 7;
    uint8_t u8 = 7;
    int32_t i32 = 7;
    uint32_t u32 = 7;
    int64_t i64 = 7;
    uint64_t u64 = 7;
    // Fast has the value 7, so the enumeration starts at the same number as the other fields.
    Speed speed = Speed::Fast;
    float ratio = 7;
    static void Reflect(TypeBuilder<Numbers>& type) {
        type.Name("Numbers")
            .Field("i8", &Numbers::i8)
            .Field("u8", &Numbers::u8)
            .Field("i32", &Numbers::i32)
            .Field("u32", &Numbers::u32)
            .Field("i64", &Numbers::i64)
            .Field("u64", &Numbers::u64)
            .Field("speed", &Numbers::speed)
            .Field("ratio", &Numbers::ratio);
    }
    // The field `name` as a double (the enumeration by its number).
    double Get(const std::string& name) const {
        // Small values such as 3 and 7 convert exactly, but a 64-bit value above 2^53 may be
        // rounded. A name not listed here gives ratio.
        if (name == "i8") return i8;
        if (name == "u8") return u8;
        if (name == "i32") return i32;
        if (name == "u32") return u32;
        if (name == "i64") return static_cast<double>(i64);
        if (name == "u64") return static_cast<double>(u64);
        if (name == "speed") return static_cast<double>(speed);
        return ratio;
    }
};

class CodecTest : public ::testing::Test {
protected:
    CodecTest() : runtime(RuntimeOptions{.headless = true, .contentDir = FixtureContent()}) {
        RegisterTestTypes(runtime.types());
        // Numbers belongs to this file alone, so RegisterTestTypes does not cover it.
        runtime.types().Register<Numbers>();
    }
    // Reads {"<field>": value, "ratio": 0.5} into a fresh record.
    bool Read(const std::string& field, const json& value, ReadPolicy policy, Numbers& record,
              std::string& error) {
        ReadContext context(runtime.types(), nullptr, "save.json");
        // The source name and this path open the error text, as in "save.json › Numbers › i8: ".
        context.objectPath = "Numbers";
        context.policy = policy;
        // A list of pairs that start with a string becomes a JSON object, here with the one key
        // under test.
        json document = {{field, value}};
        // The second field shows that reading goes on past a value that was not taken; it is left
        // out when ratio itself is under test, as it would overwrite that value.
        if (field != "ratio") document["ratio"] = 0.5;
        bool ok = runtime.types().ReadRecord(document, record, context);
        error = context.error();
        return ok;
    }

    Runtime runtime;
};

TEST_F(CodecTest, NumbersAnIntegerFieldCannotHoldAreAnErrorOfThatFieldOnly) {
    // Three means the field reads 3, Kept that it stays at 7 and a line is logged, and Fails that
    // the whole read returns false.
    enum Outcome { Three, Kept, Fails };
    struct Case {
        json value;
        ReadPolicy policy;
        Outcome outcome;
    };
    const ReadPolicy strict = ReadPolicy::Strict, lenient = ReadPolicy::Lenient;
    // The Kept values lie outside the range of all seven fields, even the 64-bit ones, so one
    // table serves every width. -0.5 is different: cutting it to 0 would fit anywhere, yet it
    // fails under both policies. 3.0 is a float with a whole value, which just the lenient policy
    // accepts.
    const Case cases[] = {
        {json::parse("1e300"), strict, Fails},
        {json::parse("1e300"), lenient, Kept},
        {json::parse("-1e300"), strict, Fails},
        {json::parse("-1e300"), lenient, Kept},
        {std::nan(""), strict, Fails},
        {std::nan(""), lenient, Fails},
        {INFINITY, lenient, Kept},
        {json::parse("18446744073709551616"), strict, Fails},  // 2^64, a float
        {json::parse("18446744073709551616"), lenient, Kept},
        {json::parse("-1e19"), lenient, Kept},  // below -2^63
        {json::parse("-0.5"), strict, Fails},
        {json::parse("-0.5"), lenient, Fails},
        {json::parse("3.0"), strict, Fails},
        {json::parse("3.0"), lenient, Three},
        {json::parse("3"), strict, Three},
    };
    for (const char* field : {"i8", "u8", "i32", "u32", "i64", "u64", "speed"}) {
        for (const Case& test : cases) {
            LogCapture log;
            // A fresh record for each case, so a 7 found afterwards was kept by this read.
            Numbers record;
            std::string error;
            bool ok = Read(field, test.value, test.policy, record, error);
            std::string what = std::string(field) + " = " + test.value.dump() +
                               (test.policy == strict ? " (strict)" : " (lenient)");
            EXPECT_EQ(ok, test.outcome != Fails) << what << ": " << error;
            if (test.outcome == Fails) {
                // Searching backwards from position 0 can match at the start alone, which makes
                // this a prefix check.
                EXPECT_EQ(error.rfind(std::string("save.json › Numbers › ") + field + ": ", 0), 0u)
                    << what << ": " << error;
                continue;
            }
            EXPECT_EQ(record.Get(field), test.outcome == Three ? 3 : 7) << what;
            EXPECT_EQ(record.ratio, 0.5f) << what << ": the other fields are read";
            // A skipped value must leave a trace in the log, and a value that was read must not.
            EXPECT_EQ(log.Count("is out of range"), test.outcome == Kept ? 1u : 0u) << what;
        }
    }
}

TEST_F(CodecTest, TwoToTheSixtyThreeFitsOnlyAnUnsignedSixtyFourBitField) {
    // One more than the largest int64_t, 9223372036854775807, but within uint64_t; a plain cast to
    // the signed type would turn it negative.
    json twoTo63 = json::parse("9223372036854775808");
    for (const char* field : {"i8", "u8", "i32", "u32", "i64", "speed"}) {
        Numbers record;
        std::string error;
        EXPECT_FALSE(Read(field, twoTo63, ReadPolicy::Strict, record, error)) << field;
        EXPECT_NE(error.find(std::string(field) + ": 9223372036854775808 is out of range"),
                  std::string::npos)
            << error;
        EXPECT_TRUE(Read(field, twoTo63, ReadPolicy::Lenient, record, error)) << field;
        // The same record went through the strict and the lenient read, so the 7 shows that
        // neither changed the field.
        EXPECT_EQ(record.Get(field), 7) << field;
    }
    Numbers record;
    std::string error;
    ASSERT_TRUE(Read("u64", twoTo63, ReadPolicy::Strict, record, error)) << error;
    EXPECT_EQ(record.u64, uint64_t(1) << 63);
}

TEST_F(CodecTest, FloatsBeyondTheFloatRangeAreNeverInfinite) {
    LogCapture log;
    Numbers record;
    std::string error;
    // The largest float is about 3.4e38, so 1e39 is an ordinary double that has no finite float.
    EXPECT_FALSE(Read("ratio", json::parse("1e39"), ReadPolicy::Strict, record, error));
    EXPECT_NE(error.find("save.json › Numbers › ratio: 1e+39 is out of range for a float"),
              std::string::npos)
        << error;
    ASSERT_TRUE(Read("ratio", json::parse("-1e39"), ReadPolicy::Lenient, record, error)) << error;
    EXPECT_EQ(record.ratio, 7.0f) << "the field keeps its value";
    EXPECT_TRUE(
        log.Contains("ratio: -1e+39 is out of range for a float; the field keeps its value"));

    Everything vectors;
    ReadContext context(runtime.types(), nullptr, "save.json");
    context.policy = ReadPolicy::Lenient;
    // Even a lenient read fails when one component of a vector is out of range, and the error
    // names that component by its index.
    EXPECT_FALSE(runtime.types().ReadRecord(json{{"v3", {1, 1e39, 0}}}, vectors, context));
    EXPECT_NE(context.error().find("v3[1]: 1e+39 is out of range for a float"), std::string::npos)
        << context.error();
}

}  // namespace
}  // namespace engine::test
