/*
 * Runs each storage test against both SQLite and PostgreSQL, so the two must behave alike. The
 * fixture makes a new database per test, then opens Storage on it, which applies the migrations;
 * tests act through Storage and use a separate raw connection where they need to count rows or
 * alter the schema. Project data comes from SampleProject, whose Google and Amazon contents the
 * expected numbers depend on, so changing that sample means changing the counts here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "../SampleProject.h"
#include "../StoreKind.h"
#include "backend/storage/Migrations.h"
#include "backend/storage/PostgresConnection.h"
#include "backend/storage/SqliteConnection.h"
#include "backend/storage/Storage.h"
#include "engine/reflect/TypeRegistry.h"

namespace backend::test {
namespace {

class StorageTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        // A fatal failure or a skip inside NewDatabase returns only from that helper, so both are
        // checked here before Storage opens an address that may not have been set.
        ASSERT_NO_FATAL_FAILURE(NewDatabase(GetParam(), address));
        if (IsSkipped()) return;
        storage = Storage::Open(address, Types());
    }

    // Opens a connection of its own beside Storage, so a test can see what was really stored; the
    // caller owns it.
    std::unique_ptr<SqlConnection> Connect() const {
        if (GetParam() == StoreKind::SQLite) return std::make_unique<SqliteConnection>(address);
        return std::make_unique<PostgresConnection>(address);
    }
    // COUNT(*) yields one row with one column even for an empty table, so rows[0][0] exists
    // whenever the query succeeds.
    int64_t Count(const std::string& table) const {
        return std::stoll(*Connect()->Run("SELECT COUNT(*) FROM " + table, {}).rows[0][0]);
    }

    std::string address;
    std::unique_ptr<Storage> storage;
};

TEST_P(StorageTest, MigratesAnEmptyDatabaseOnceAndReRunsAsNoOp) {
    EXPECT_EQ(storage->SchemaVersion(), Migrations::LatestVersion());
    storage.reset();
    storage = Storage::Open(address, Types());
    EXPECT_EQ(storage->SchemaVersion(), Migrations::LatestVersion());
    // One row per applied migration: a second run that recorded a step again would push the count
    // past the latest version.
    EXPECT_EQ(Count("schema_migrations"), Migrations::LatestVersion());
    storage->SaveProject(SampleProject(1));
    EXPECT_EQ(Count("projects"), 1);
}

TEST_P(StorageTest, AnswersTheSavedProjectPerPlatform) {
    storage->SaveProject(SampleProject(42));
    EXPECT_EQ(storage->FindProject(42)->signature, "sig-42");
    EXPECT_EQ(storage->FindProject(43), std::nullopt);
    // The project exists, but without an Apple platform there is nothing to answer.
    EXPECT_EQ(storage->LoadProject(42, "Apple"), std::nullopt);

    std::optional<quillon::shared::Project> google = storage->LoadProject(42, "Google");
    ASSERT_TRUE(google);
    EXPECT_TRUE(google->ProjectConfig->IsShowAdsEnabled);
    EXPECT_EQ(google->ProjectConfig->CampaignTypeToRunInProject, 2);
    ASSERT_EQ(google->AdPlacements->size(), 3u);
    EXPECT_EQ((*google->AdPlacements)[1].PlacementName, "LevelFailed");
    EXPECT_FALSE((*google->AdPlacements)[2].IsEnabled);
    // Ad configs belong to the project, not the platform: a request for Google returns both, and
    // the Google one sits second.
    ASSERT_EQ(google->AdConfigs->size(), 2u);
    const quillon::shared::AdConfig& googleAds = (*google->AdConfigs)[1];
    EXPECT_EQ(googleAds.Platform, "Google");
    EXPECT_EQ(googleAds.ConfigData->NetworkPriority, "[1, 0]");
    EXPECT_FLOAT_EQ(googleAds.ConfigData->AdTimer, 5.5f);
    EXPECT_EQ(googleAds.AdIds->ISKey, "is-key-google");
    // An id without a value comes back as nullopt, not as empty text.
    EXPECT_EQ(googleAds.AdIds->AdmobMrecid, std::nullopt);
    ASSERT_EQ(google->CampaignsData->size(), 2u);
    EXPECT_EQ((*google->CampaignsData)[0].VideoURL, "racer.mp4");
    // A campaign may point at another project, here 8, while being served with project 42.
    EXPECT_EQ((*google->CampaignsData)[1].ProjectId, 8);

    std::optional<quillon::shared::Project> amazon = storage->LoadProject(42, "Amazon");
    ASSERT_TRUE(amazon);
    EXPECT_FALSE(amazon->ProjectConfig->IsShowAdsEnabled);
    EXPECT_TRUE(amazon->ProjectConfig->IsUniversalCampaignPoolActive);
    ASSERT_EQ(amazon->AdPlacements->size(), 1u);
}

TEST_P(StorageTest, SavingAgainReplacesTheProjectAndKeepsItsReviews) {
    storage->SaveProject(SampleProject(42));
    storage->AddReview({.projectId = 42,
                        .platform = "Google",
                        .version = "1",
                        .userId = "u",
                        .rating = 5,
                        .text = ""});
    storage->SaveProject(SampleProject(42));
    std::vector<std::string> tables = {"projects",   "project_platforms", "placements",
                                       "ad_configs", "campaigns",         "reviews"};
    std::vector<int64_t> once;
    for (const std::string& table : tables) once.push_back(Count(table));
    // Two saves leave one copy: the 4 placements are Google's 3 plus Amazon's 1, and the review
    // outlives the replacement. Appending instead of replacing would double the child rows.
    EXPECT_EQ(once, (std::vector<int64_t>{1, 2, 4, 2, 2, 1}));

    SeedProject smaller = SampleProject(42);
    smaller.Signature = "rotated";
    smaller.Platforms.pop_back();
    smaller.Platforms[0].AdPlacements = {{false, "AppOpen"}};
    smaller.Campaigns.clear();
    storage->SaveProject(smaller);
    EXPECT_EQ(storage->FindProject(42)->signature, "rotated");
    EXPECT_EQ(storage->LoadProject(42, "Amazon"), std::nullopt);
    EXPECT_EQ(storage->LoadProject(42, "Google")->AdPlacements->size(), 1u);
    EXPECT_TRUE(storage->LoadProject(42, "Google")->CampaignsData->empty());
    EXPECT_EQ(storage->ListReviews(42).size(), 1u);
}

TEST_P(StorageTest, SwitchesAndPlacementsChangeOnOnePlatformOrOnAll) {
    storage->SaveProject(SampleProject(42));
    EXPECT_EQ(storage->SetSwitch(42, "Google", ProjectSwitch::Logs, false), 1);
    EXPECT_FALSE(storage->LoadProject(42, "Google")->ProjectConfig->IsLogsEnabled);
    // The result counts matched platforms, not altered values: Ads was already on for Google, yet
    // both are counted.
    EXPECT_EQ(storage->SetSwitch(42, "", ProjectSwitch::Ads, true), 2);
    EXPECT_TRUE(storage->LoadProject(42, "Amazon")->ProjectConfig->IsShowAdsEnabled);
    EXPECT_EQ(storage->SetSwitch(42, "Apple", ProjectSwitch::Ads, true), 0);
    EXPECT_EQ(storage->SetSwitch(7, "", ProjectSwitch::Ads, true), 0);

    // Google alone has LevelFailed, so a change across platforms reports 1, and the same request
    // for Amazon reports 0.
    EXPECT_EQ(storage->SetPlacement(42, "", "LevelFailed", false), 1);
    EXPECT_FALSE((*storage->LoadProject(42, "Google")->AdPlacements)[1].IsEnabled);
    EXPECT_EQ(storage->SetPlacement(42, "Amazon", "LevelFailed", false), 0);

    std::vector<ProjectSummary> projects = storage->ListProjects();
    ASSERT_EQ(projects.size(), 2u);
    // One summary comes back per platform, with Amazon ahead of Google although the sample lists
    // Google first.
    EXPECT_EQ(projects[0].platform, "Amazon");
    EXPECT_EQ(projects[1].placements.size(), 3u);
}

TEST_P(StorageTest, EveryChangeToAProjectRaisesItsRevision) {
    storage->SaveProject(SampleProject(42));
    // Project 7 gives the "another project" case a real row to change, so an unmoved revision of
    // 42 means something.
    storage->SaveProject(SampleProject(7));
    auto revision = [&] { return storage->FindProject(42)->revision; };
    int64_t saved = revision();
    storage->SaveProject(SampleProject(42));
    EXPECT_GT(revision(), saved);
    struct Change {
        const char* name;
        std::function<int64_t()> apply;
        bool raises;
    };
    // The cases run in order on one database, so later ones build on earlier ones. "same switch
    // again" relies on Ads already being off from the first case: writing an equal value still
    // raises the revision. Changes that match no row of project 42, and reviews, leave it alone.
    const std::vector<Change> changes = {
        {"switch", [&] { return storage->SetSwitch(42, "", ProjectSwitch::Ads, false); }, true},
        {"same switch again",
         [&] { return storage->SetSwitch(42, "Google", ProjectSwitch::Ads, false); }, true},
        {"placement", [&] { return storage->SetPlacement(42, "Google", "Banner", true); }, true},
        {"switch on a missing platform",
         [&] { return storage->SetSwitch(42, "Apple", ProjectSwitch::Ads, true); }, false},
        {"unknown placement", [&] { return storage->SetPlacement(42, "", "AppOpen", true); },
         false},
        {"another project", [&] { return storage->SetSwitch(7, "", ProjectSwitch::Logs, true); },
         false},
        {"review",
         [&] {
             storage->AddReview({.projectId = 42,
                                 .platform = "Google",
                                 .version = "1",
                                 .userId = "u",
                                 .rating = 5,
                                 .text = ""});
             return int64_t(0);
         },
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        int64_t before = revision();
        change.apply();
        // Comparing the outcome with the flag checks both directions, so a revision that rises
        // without cause fails too.
        EXPECT_EQ(revision() > before, change.raises);
    }
}

TEST_P(StorageTest, ListsReviewsOldestFirstPerProject) {
    storage->SaveProject(SampleProject(1));
    storage->SaveProject(SampleProject(2));
    storage->AddReview({.projectId = 1,
                        .platform = "Google",
                        .version = "1.0.3",
                        .userId = "abc",
                        .rating = 2,
                        .text = "too hard, ünïcode"});
    // Falls between the two reviews of project 1, so the listing must both filter by project and
    // keep the order.
    storage->AddReview({.projectId = 2,
                        .platform = "Amazon",
                        .version = "2",
                        .userId = "def",
                        .rating = 5,
                        .text = ""});
    storage->AddReview({.projectId = 1,
                        .platform = "Google",
                        .version = "1.0.4",
                        .userId = "abc",
                        .rating = 4,
                        .text = "better"});
    std::vector<Review> first = storage->ListReviews(1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].text, "too hard, ünïcode");
    EXPECT_EQ(first[0].version, "1.0.3");
    EXPECT_EQ(first[1].rating, 4);
    EXPECT_LT(first[0].id, first[1].id);
    EXPECT_FALSE(first[0].createdAt.empty());
    // Without a project id the list covers both projects: 2 + 1 = 3.
    EXPECT_EQ(storage->ListReviews(std::nullopt).size(), 3u);
}

// The collector's keys follow the seed's ad configs; a database seeded before the analytics
// step gets them from its stored configs when the step runs.
TEST_P(StorageTest, AnalyticsKeysFollowTheAdConfigsAndAreFilledByTheirMigration) {
    SeedProject project = SampleProject(42);
    project.AdConfigs[0].AdIds->GAGameKey = "game-g";
    project.AdConfigs[0].AdIds->GASecretKey = "secret-g";
    storage->SaveProject(project);
    EXPECT_EQ(storage->AnalyticsSecrets("game-g"), std::vector<std::string>{"secret-g"});
    EXPECT_TRUE(storage->AnalyticsSecrets("game-a").empty());

    // Puts the database back to its state before version 4: without that version's tables and its
    // row in schema_migrations, the next Open runs the step again. The ad configs stay, and they
    // are where the keys must come from, since no project is saved in between.
    auto connection = Connect();
    for (const char* statement : {"DROP TABLE analytics_events", "DROP TABLE analytics_keys",
                                  "DELETE FROM schema_migrations WHERE version = 4"})
        connection->Run(statement, {});
    storage = Storage::Open(address, Types());
    EXPECT_EQ(storage->AnalyticsSecrets("game-g"), std::vector<std::string>{"secret-g"});

    project.AdConfigs[0].AdIds->GASecretKey = "secret-g2";
    storage->SaveProject(project);
    // Exactly one secret remains, so the save replaced the key instead of adding a second.
    EXPECT_EQ(storage->AnalyticsSecrets("game-g"), std::vector<std::string>{"secret-g2"});
}

TEST_P(StorageTest, ListsAnalyticsEventsOldestFirstPerGame) {
    storage->AddAnalyticsEvents(
        {{.gameKey = "g1",
          .category = "design",
          .eventId = "app_start",
          .userId = "u",
          .sessionId = "s",
          .json = "{}"},
         {.gameKey = "g2", .category = "user", .userId = "v", .sessionId = "t", .json = "{}"}});
    storage->AddAnalyticsEvents({{.gameKey = "g1",
                                  .category = "progression",
                                  .eventId = "Start:level",
                                  .userId = "u",
                                  .sessionId = "s",
                                  .json = R"({"score":3})"}});
    std::vector<AnalyticsEvent> first = storage->ListAnalyticsEvents(std::string("g1"));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].eventId, "app_start");
    EXPECT_EQ(first[1].json, R"({"score":3})");
    EXPECT_LT(first[0].id, first[1].id);
    EXPECT_FALSE(first[0].receivedAt.empty());
    EXPECT_EQ(storage->ListAnalyticsEvents(std::nullopt).size(), 3u);
}

TEST_P(StorageTest, ServesConcurrentCallersFromItsPool) {
    storage->SaveProject(SampleProject(42));
    constexpr int kThreads = 6;
    constexpr int kEach = 25;
    std::atomic<int> answered = 0;
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while threads are already running. Each
    // thread mixes reads with writes; a StorageError escaping one would end the test program
    // through std::terminate, not as a plain failure.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                if (storage->LoadProject(42, "Google")) ++answered;
                storage->AddReview({.projectId = 42,
                                    .platform = "Google",
                                    .version = "1",
                                    .userId = "user" + std::to_string(t),
                                    .rating = 3,
                                    .text = "x"});
            }
        });
    // Joins come before the checks: the totals, 6 * 25 = 150, hold only once the last thread is
    // done, and destroying a std::thread that is still joinable terminates the program.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(answered, kThreads * kEach);
    EXPECT_EQ(storage->ListReviews(42).size(), size_t(kThreads * kEach));
}

TEST_P(StorageTest, ReportsAStatementFailureAsStorageError) {
    storage->SaveProject(SampleProject(42));
    // A review of a project that does not exist breaks the foreign key.
    EXPECT_THROW(storage->AddReview({.projectId = 99,
                                     .platform = "Google",
                                     .version = "1",
                                     .userId = "u",
                                     .rating = 1,
                                     .text = ""}),
                 StorageError);
    // The failed statement must leave Storage usable for the next call.
    EXPECT_EQ(storage->FindProject(42)->signature, "sig-42");
}

// The TEST_P cases above run only through this line; StoreName supplies the suffix that tells the
// two stores apart in test names.
INSTANTIATE_TEST_SUITE_P(Stores, StorageTest,
                         testing::Values(StoreKind::SQLite, StoreKind::PostgreSQL), StoreName);

}  // namespace
}  // namespace backend::test
