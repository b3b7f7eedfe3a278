/*
 * Checks text-to-enum parsing, enum-to-text naming and the test for defined values in the enum
 * table.
 */
#include <gtest/gtest.h>

#include "core/EnumTable.h"
#include "core/SharedEnums.h"
#include "core/SharedUtils.h"

namespace quillon::shared {
namespace {

TEST(EnumTable, ValuesAreParsedByExactNameOrByADefinedNumber) {
    struct Case {
        const char* text;
        std::optional<Platforms> expected;
    };
    // Matching is case sensitive, and a number must stand for a defined value. 4294967296 is 2^32,
    // which would wrap to 0 in 32 bits, so it must be refused rather than truncated.
    const Case cases[] = {
        {"Apple", Platforms::Apple}, {"2", Platforms::Amazon}, {"UDP", Platforms::UDP},
        {"apple", std::nullopt},     {"4", std::nullopt},      {"4294967296", std::nullopt},
        {"1x", std::nullopt},        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseEnum<Platforms>(c.text), c.expected) << c.text;
}

TEST(EnumTable, NamesFallBackToTheNumber) {
    EXPECT_EQ(NameOf(PlacementNames::RevivePlayer), "RevivePlayer");
    EXPECT_EQ(NameOf(SharedUtils::SyncTypes::CPId), "CPId");
    EXPECT_EQ(NameOf(static_cast<Brands>(42)), "42");
    EXPECT_TRUE(IsDefined(Brands::Kestrel));
    EXPECT_FALSE(IsDefined(static_cast<Brands>(11)));
}

}  // namespace
}  // namespace quillon::shared
