/*
 * Runs admin command lines inside the test process and checks the exit status, the printed text
 * and what the store holds afterwards. Each test opens a new SQLite store with sample project 42,
 * so changes do not carry over. The statuses follow one scheme: 0 for success, 2 for a command
 * that is malformed, and 1 for a well-formed command that matches nothing stored.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../SampleProject.h"
#include "../TestDatabases.h"
#include "backend/admin/AdminCommands.h"
#include "backend/storage/Storage.h"

namespace backend::test {
namespace {

class AdminCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        storage = Storage::Open(TestDatabases::NewSqliteFile(), Types());
        storage->SaveProject(SampleProject(42));
    }
    // Clears both streams first, so `out` and `err` hold the text of the latest command only. Copy
    // the text if it is needed after another Run.
    int Run(const std::vector<std::string>& words) {
        out.str("");
        err.str("");
        return AdminCommands::Run(words, *storage, out, err);
    }
    // Reads the store anew each time, so it shows what a command really saved. The project must
    // exist on `platform` and have a config, as both results are dereferenced unchecked.
    quillon::shared::ProjectConfig Config(const char* platform) {
        return *storage->LoadProject(42, platform)->ProjectConfig;
    }

    std::unique_ptr<Storage> storage;
    std::ostringstream out, err;
};

TEST_F(AdminCommandsTest, SetConfigTurnsSwitchesOnAllOrOnePlatform) {
    // Without --platform the change reaches every platform of the project. Amazon's ads are off
    // from the start, so the Google line is the one that proves the change.
    ASSERT_EQ(Run({"project", "set-config", "42", "--ads", "off"}), 0) << err.str();
    EXPECT_FALSE(Config("Google").IsShowAdsEnabled);
    EXPECT_FALSE(Config("Amazon").IsShowAdsEnabled);
    // A switch the command does not name keeps its value.
    EXPECT_TRUE(Config("Google").IsTestAdsEnabled);

    // Several switches may be set by one command, here limited to Amazon.
    ASSERT_EQ(Run({"project", "set-config", "42", "--platform", "Amazon", "--logs", "on",
                   "--test-ads", "on"}),
              0)
        << err.str();
    EXPECT_TRUE(Config("Amazon").IsLogsEnabled);
    EXPECT_TRUE(Config("Amazon").IsTestAdsEnabled);
    ASSERT_EQ(Run({"project", "set-config", "42", "--platform", "Google", "--cross-promo", "off"}),
              0);
    EXPECT_FALSE(Config("Google").IsShowCrossPromoEnabled);
    EXPECT_TRUE(Config("Amazon").IsShowCrossPromoEnabled);
}

TEST_F(AdminCommandsTest, EventsListShowsTheStoredEventsOfOneGameOrAll) {
    // The second event has no event id; the list must print "-" in its place to keep the columns
    // aligned in meaning.
    storage->AddAnalyticsEvents(
        {{.gameKey = "g1",
          .category = "design",
          .eventId = "app_start",
          .userId = "u1",
          .sessionId = "s1",
          .json = "{}"},
         {.gameKey = "g2", .category = "user", .userId = "u2", .sessionId = "s2", .json = "{}"}});
    ASSERT_EQ(Run({"events", "list", "--game", "g1"}), 0) << err.str();
    EXPECT_NE(out.str().find(" game g1 design app_start user u1 session s1\n"), std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("g2"), std::string::npos) << out.str();
    ASSERT_EQ(Run({"events", "list"}), 0);
    EXPECT_NE(out.str().find(" game g2 user - user u2 session s2\n"), std::string::npos)
        << out.str();
    // --project belongs to the reviews list; here it is an unknown option and so bad usage.
    EXPECT_EQ(Run({"events", "list", "--project", "42"}), 2);
}

TEST_F(AdminCommandsTest, SetPlacementAndListShowTheChange) {
    ASSERT_EQ(Run({"project", "set-placement", "42", "LevelFailed", "off"}), 0) << err.str();
    // Index 1 is LevelFailed in the sample's Google placements: MainMenu, LevelFailed, Banner.
    EXPECT_FALSE((*storage->LoadProject(42, "Google")->AdPlacements)[1].IsEnabled);
    ASSERT_EQ(Run({"project", "list"}), 0);
    // Banner is disabled in the sample already, so the "off" part names it beside the placement
    // just switched.
    EXPECT_NE(out.str().find("42    Project 42               Google  ads on, test-ads on, "
                             "cross-promo on, logs on; placements 3, off: LevelFailed, Banner"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("Amazon  ads off"), std::string::npos) << out.str();
}

TEST_F(AdminCommandsTest, ReviewsListFiltersByProject) {
    storage->SaveProject(SampleProject(7));
    // The quotes inside this text must come back escaped in the list, which puts the text in
    // quotes of its own.
    storage->AddReview({.projectId = 42,
                        .platform = "Google",
                        .version = "1.0.3",
                        .userId = "abc",
                        .rating = 2,
                        .text = "too \"hard\""});
    storage->AddReview({.projectId = 7,
                        .platform = "Amazon",
                        .version = "2",
                        .userId = "def",
                        .rating = 5,
                        .text = ""});
    ASSERT_EQ(Run({"reviews", "list", "--project", "42"}), 0);
    EXPECT_NE(out.str().find("project 42 Google 1.0.3 user abc rating 2: \"too \\\"hard\\\"\""),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("def"), std::string::npos);
    ASSERT_EQ(Run({"reviews", "list"}), 0);
    std::string all = out.str();
    // One line per review: two stored reviews make two line ends.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 2);
}

TEST_F(AdminCommandsTest, RefusesBadUsageAndReportsNoMatch) {
    struct Case {
        std::vector<std::string> words;
        int status;
    };
    // Some rows differ only in whether a name is known. "Windows" and "Lobby" are refused as bad
    // usage (2), while "Apple" and "AppOpen" are accepted names that project 42 does not have (1).
    // Project 99 is likewise well formed but absent.
    const std::vector<Case> cases = {
        {{"project"}, 2},
        {{"project", "delete", "42"}, 2},
        {{"project", "set-config", "42"}, 2},
        {{"project", "set-config", "x", "--ads", "off"}, 2},
        {{"project", "set-config", "42", "--ads", "maybe"}, 2},
        {{"project", "set-config", "42", "--sound", "off"}, 2},
        {{"project", "set-config", "42", "--platform", "Windows", "--ads", "off"}, 2},
        {{"project", "set-config", "42", "--ads"}, 2},
        {{"project", "set-placement", "42", "Lobby", "off"}, 2},
        {{"project", "set-placement", "42", "Banner"}, 2},
        {{"reviews", "list", "--project", "abc"}, 2},
        {{"project", "set-config", "99", "--ads", "off"}, 1},
        {{"project", "set-config", "42", "--platform", "Apple", "--ads", "off"}, 1},
        {{"project", "set-placement", "42", "AppOpen", "off"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        EXPECT_EQ(Run(c.words), c.status);
        // A refusal must explain itself on the error stream, whatever its status.
        EXPECT_FALSE(err.str().empty());
    }
    // Several refused commands asked for ads off, so this shows that none of them took effect.
    EXPECT_TRUE(Config("Google").IsShowAdsEnabled);
}

}  // namespace
}  // namespace backend::test
