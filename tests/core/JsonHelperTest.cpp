/*
 * Covers the JSON form of lists: a vector becomes an object whose "Data" key holds the array, and
 * such text is read back into a vector. Every test starts with a fresh runtime whose type registry
 * the fixture fills before the body runs, because CampaignData is converted through that registry.
 */
#include <gtest/gtest.h>

#include "core/CampaignData.h"
#include "core/JsonHelper.h"
#include "core/RegisterTypes.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace quillon::shared {
namespace {

// Records are read and written through the registry of a runtime with the core's types.
class JsonHelperTest : public ::testing::Test {
protected:
    JsonHelperTest() { RegisterTypes(runtime.types()); }
    engine::Runtime runtime;
};

TEST_F(JsonHelperTest, WrapsArraysInTheDataKey) {
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{3, 4}), R"({"Data":[3,4]})");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{3}, true),
              "{\n    \"Data\": [\n        3\n    ]\n}");
}

TEST_F(JsonHelperTest, RecordsRoundTrip) {
    std::vector<CampaignData> campaigns = {{5, "Racer", "https://store/5", "https://cdn/5.mp4"},
                                           {9, "Ünïcode", "", ""}};
    std::string text = JsonHelper::ToJson(campaigns);
    std::vector<CampaignData> back = JsonHelper::FromJson<CampaignData>(text);
    // A shorter list must stop the test here, since the lines below index elements 0 and 1.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].ProjectId, 9);
    EXPECT_EQ(back[1].ProjectName, "Ünïcode");
    EXPECT_EQ(back[0].VideoURL, "https://cdn/5.mp4");
}

TEST_F(JsonHelperTest, UnreadableTextGivesAnEmptyListAndAnError) {
    engine::LogCapture capture;
    // One bad element discards the whole list: element 0 reads as 1, yet the result is empty, and
    // the message counts from 0.
    EXPECT_TRUE(JsonHelper::FromJson<int>(R"({"Data": [1, "two"]})").empty());
    EXPECT_TRUE(capture.Contains("JsonHelper.Data[1]: expected a whole number"));
    EXPECT_TRUE(JsonHelper::FromJson<int>("{").empty());
    EXPECT_TRUE(capture.Contains("JsonHelper: malformed JSON"));
}

}  // namespace
}  // namespace quillon::shared
