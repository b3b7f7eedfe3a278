/*
 * Checks how RangeSlice turns the two bounds of a byte range and a file size into an offset and a
 * length, or into no slice at all.
 */
#include <gtest/gtest.h>

#include "backend/http/StaticFiles.h"

namespace backend::test {
namespace {

TEST(StaticFiles, RangeSliceClampsToTheFileAndRefusesRangesOutsideIt) {
    struct Case {
        int64_t first, last;
        uint64_t size;
        std::optional<std::pair<uint64_t, uint64_t>> slice;  // offset, length
    };
    // A bound of -1 is absent: 2 to -1 of 10 runs to the end (offset 2, length 8), while -1 to 3
    // takes the last 3 bytes (offset 7, length 3).
    const std::vector<Case> cases = {
        {0, 0, 10, {{0, 1}}},  {2, 5, 10, {{2, 4}}},  {2, -1, 10, {{2, 8}}},
        {8, 99, 10, {{8, 2}}}, {-1, 3, 10, {{7, 3}}}, {-1, 50, 10, {{0, 10}}},
        {9, 9, 10, {{9, 1}}},  {10, 12, 10, {}},      {5, 4, 10, {}},
        {-1, 0, 10, {}},       {0, -1, 0, {}},        {-1, 5, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "-" << c.last << " of " << c.size);
        std::optional<StaticFiles::Slice> slice = StaticFiles::RangeSlice(c.first, c.last, c.size);
        ASSERT_EQ(slice.has_value(), c.slice.has_value());
        if (!slice) continue;
        EXPECT_EQ(slice->offset, c.slice->first);
        EXPECT_EQ(slice->length, c.slice->second);
    }
}

}  // namespace
}  // namespace backend::test
