/*
 * Checks the name and value tables that the enumeration macros build. The tables are read
 * directly, through EnumName and through a TypeRegistry, and compared with the values the compiler
 * gives the same names.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/reflect/Enum.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::test {
namespace {

// Mixes counted, explicit and negative values: First is 0, After follows Jump as 6, and Next
// follows Below as -1. The trailing comma must be accepted as well.
ENGINE_ENUM(Steps, int16_t, First, Jump = 5, After, Below = -2, Next, );

struct Holder {
    ENGINE_MEMBER_ENUM(Mode, uint8_t, Off, On = 3);
};

// Takes a table of any type and keeps its order, so the comparisons also pin the order of
// declaration.
std::vector<std::pair<std::string_view, int64_t>> Entries(const auto& table) {
    std::vector<std::pair<std::string_view, int64_t>> entries;
    for (const EnumEntry& entry : table.entries) entries.emplace_back(entry.name, entry.value);
    return entries;
}

TEST(Enum, TheTableHoldsEveryNameWithItsValueAsCppCountsIt) {
    EXPECT_EQ(kEnumTable<Steps>.name, "Steps");
    using List = std::vector<std::pair<std::string_view, int64_t>>;
    EXPECT_EQ(Entries(kEnumTable<Steps>),
              (List{{"First", 0}, {"Jump", 5}, {"After", 6}, {"Below", -2}, {"Next", -1}}));
    EXPECT_EQ(static_cast<int>(Steps::After), 6);
    EXPECT_EQ(static_cast<int>(Steps::Next), -1);
    EXPECT_EQ(Entries(kEnumTable<Holder::Mode>), (List{{"Off", 0}, {"On", 3}}));
}

TEST(Enum, NamesAreLookedUpByValue) {
    EXPECT_EQ(EnumName(Steps::Below), "Below");
    EXPECT_EQ(EnumName(Holder::Mode::On), "On");
    // 1 lies between First and Jump. The cast is valid because the underlying type is fixed, and
    // the lookup gives an empty name.
    EXPECT_EQ(EnumName(static_cast<Steps>(1)), "") << "a value without a name";
}

TEST(Enum, TheRegistryTakesTheTableUnderTheEnumerationsName) {
    TypeRegistry registry;
    registry.RegisterEnum<Steps>();
    registry.RegisterEnum<Holder::Mode>();
    const EnumInfo* steps = registry.FindEnum(typeid(Steps));
    // Checked before the pointer is dereferenced below.
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->name, "Steps");
    ASSERT_NE(steps->ValueOf("After"), nullptr);
    EXPECT_EQ(*steps->ValueOf("After"), 6);
    ASSERT_NE(registry.FindEnum(typeid(Holder::Mode)), nullptr);
    EXPECT_EQ(*registry.FindEnum(typeid(Holder::Mode))->NameOf(3), "On");
}

}  // namespace
}  // namespace engine::test
