/*
 * Reads project records from JSON text and writes them back, checking how keys are matched, what
 * missing values become and how an error names its place. ReadRecord fills the record passed in
 * and returns false with a message on failure; its last argument is the root of the path in that
 * message. WriteRecord returns a JSON value that dump() turns into text. The fixture registers the
 * record types first, since both directions look them up in the runtime's registry.
 */
#include <gtest/gtest.h>

#include "core/AdConfigsData.h"
#include "core/JsonHelper.h"
#include "core/Project.h"
#include "core/ProjectMeta.h"
#include "core/RegisterTypes.h"
#include "engine/runtime/Runtime.h"

namespace quillon::shared {
namespace {

// Records are read and written through the registry of a runtime with the core's types.
class Records : public ::testing::Test {
protected:
    Records() { RegisterTypes(runtime.types()); }
    engine::Runtime runtime;
};

TEST_F(Records, ProjectReadsKeysInAnyCaseAndIgnoresUnknownOnes) {
    const char* answer = R"({
        "projectconfig": {"ISSHOWADSENABLED": true, "IsLogsEnabled": false, "CampaignTypeToRunInProject": 2},
        "AdPlacements": [{"isenabled": false, "placementname": "LevelFailed"}],
        "adConfigs": [{"Platform": "Amazon", "ConfigData": {"AdTimer": 7.5, "NetworkPriority": "[1,0]",
                       "MRECPosition": 0}, "AdIds": {"ISKey": "", "GAGameKey": " key "}}],
        "FifthKey": {"anything": [1, 2, 3]}
    })";
    Project project;
    std::string error;
    ASSERT_TRUE(JsonHelper::ReadRecord(answer, project, error, "Project")) << error;
    // The nested records and lists are optional, so presence is asserted before anything is
    // dereferenced.
    ASSERT_TRUE(project.ProjectConfig);
    EXPECT_TRUE(project.ProjectConfig->IsShowAdsEnabled);
    // The text has no such key, so the field keeps its default of false.
    EXPECT_FALSE(project.ProjectConfig->IsTestAdsEnabled);
    EXPECT_EQ(project.ProjectConfig->CampaignTypeToRunInProject, 2);
    ASSERT_EQ(project.AdPlacements->size(), 1u);
    EXPECT_EQ((*project.AdPlacements)[0].PlacementName, "LevelFailed");
    const AdConfig& config = (*project.AdConfigs)[0];
    EXPECT_EQ(config.Platform, "Amazon");
    EXPECT_FLOAT_EQ(config.ConfigData->AdTimer, 7.5f);
    EXPECT_EQ(config.ConfigData->NetworkPriority, "[1,0]");
    // A key that is present with "" gives an engaged optional holding an empty string, unlike the
    // missing key checked next.
    EXPECT_EQ(config.AdIds->ISKey, std::optional<std::string>(""));
    EXPECT_FALSE(config.AdIds->AdmobAppId.has_value()) << "a missing key stays absent";
    EXPECT_FALSE(project.CampaignsData.has_value());
}

TEST_F(Records, WrongKindOfValueIsAnErrorNamingTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // In the first case element 0 is an empty object, which is accepted with all its fields
    // missing; that is why the path points at index 1.
    const Case cases[] = {
        {R"({"AdConfigs": [{}, {"ConfigData": {"AdTimer": "soon"}}]})",
         "Project.AdConfigs[1].ConfigData.AdTimer: expected a number, got string \"soon\""},
        {R"({"ProjectConfig": {"IsLogsEnabled": 1}})",
         "Project.ProjectConfig.IsLogsEnabled: expected true or false"},
        {R"({"CampaignsData": [{"ProjectId": 4.5}]})",
         "Project.CampaignsData[0].ProjectId: expected a whole number"},
        {R"({"AdPlacements": {"IsEnabled": true}})", "Project.AdPlacements: expected an array"},
        {R"([1, 2])", "Project: expected an object"},
        {R"({"ProjectConfig": )", "Project: malformed JSON"},
    };
    for (const Case& c : cases) {
        Project project;
        // Declared inside the loop so that a message from one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(JsonHelper::ReadRecord(c.json, project, error, "Project")) << c.json;
        // Searches rather than compares, so a message may carry more detail around the expected
        // part.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(Records, WrittenRecordsReadBackTheSame) {
    Project project;
    project.ProjectConfig =
        ProjectConfig{.IsTestAdsEnabled = true, .CampaignTypeToRunInProject = 3};
    project.AdConfigs = std::vector<AdConfig>{{"Google", ConfigData{.AdTimer = 0.8f}, AdIds{}}};
    // AdIds was engaged with an empty record above, so going through -> is valid.
    project.AdConfigs->front().AdIds->ISKey = "abc";
    std::string text = JsonHelper::WriteRecord(project).dump();
    // Widened to double, 0.8f would print as 0.800000011920929; the comma right after 0.8 shows
    // that the short form was written.
    EXPECT_NE(text.find("\"AdTimer\":0.8,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"AdPlacements\":null"), std::string::npos) << "absent lists stay null";

    Project back;
    std::string error;
    ASSERT_TRUE(JsonHelper::ReadRecord(text, back, error, "Project")) << error;
    // Comparing the two texts covers all written fields without needing an equality operator on
    // the records.
    EXPECT_EQ(JsonHelper::WriteRecord(back).dump(), text);
}

TEST_F(Records, ProjectMetaConstructorsLeaveTheListsAsDocumented) {
    ProjectMeta two(7, "1.2");
    // CheckList is present but empty while AdCompleted is absent; the && keeps an absent list from
    // being dereferenced.
    EXPECT_TRUE(two.CheckList && two.CheckList->empty());
    EXPECT_FALSE(two.AdCompleted.has_value());
    AdComplete ad("Google", "Interstitial", true);
    EXPECT_EQ(ad.SyncCounter, 0);
    EXPECT_TRUE(ad.FileName.empty());
}

}  // namespace
}  // namespace quillon::shared
