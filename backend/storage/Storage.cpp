/*
 * Turns the backend's calls into SQL shared by both databases and turns text rows back into
 * structs. Every query runs inside WithConnection, which takes an idle connection or opens one,
 * and puts it back only if the work did not throw. Writes that touch several rows run in a
 * Transaction, and SaveProject and ChangeProject raise the revision that FindProject reads in the
 * same transaction as the data. Threads share the list of idle connections under a mutex, which is
 * not held while queries run.
 */
#include "backend/storage/Storage.h"

#include <fmt/format.h>

#include <concepts>
#include <type_traits>

#include "backend/UtcTime.h"
#include "backend/storage/AnalyticsKey.h"
#include "backend/storage/Migrations.h"
#include "backend/storage/PostgresConnection.h"
#include "backend/storage/SqliteConnection.h"
#include "backend/storage/Transaction.h"
#include "core/EnumTable.h"
#include "engine/reflect/TypeRegistry.h"

namespace backend {

namespace {

using quillon::shared::AdConfig;
using quillon::shared::AdPlacement;
using quillon::shared::CampaignData;
using quillon::shared::Project;
using quillon::shared::ProjectConfig;

// SQL NULL reads as an empty string here, so a caller that must tell the two apart looks at the
// row entry itself, as ListProjects does. A column past the end of the row throws from at().
std::string Text(const SqlRow& row, size_t column) {
    return row.at(column).value_or("");
}
// The column must hold a number: NULL arrives as "", on which std::stoll throws
// std::invalid_argument.
int64_t Number(const SqlRow& row, size_t column) {
    return std::stoll(Text(row, column));
}
// Reads back what Param writes for a bool: "0" is off and any other number is on.
bool Flag(const SqlRow& row, size_t column) {
    return Number(row, column) != 0;
}
// Parameters travel as text, so true becomes "1" and 42 becomes "42".
template <std::integral T>
std::string Param(T value) {
    if constexpr (std::is_same_v<T, bool>)
        return value ? "1" : "0";
    else
        return std::to_string(value);
}

// The switch columns come from this fixed table, never from input.
const char* SwitchColumn(ProjectSwitch which) {
    // A column name cannot be a bound parameter, so SetSwitch has to format this one into the
    // statement text.
    switch (which) {
        case ProjectSwitch::Ads:
            return "show_ads";
        case ProjectSwitch::TestAds:
            return "test_ads";
        case ProjectSwitch::CrossPromo:
            return "cross_promo";
        case ProjectSwitch::Logs:
            return "logs";
    }
    // Reached only by a value outside the listed switches.
    return "show_ads";
}

// The order is a contract: ReadConfig reads these columns by offset and InsertPlatform binds its
// values in the same order. A new column needs a change in both, and one more placeholder in the
// insert. ListProjects uses the names unqualified in a join, so they must not also occur in the
// projects table.
constexpr const char* kConfigColumns =
    "test_ads, show_ads, cross_promo, logs, universal_pool, campaign_type";

// `first` is the index of test_ads in the row: 0 in LoadProject, but 3 in ListProjects, where id,
// name and platform come before it and the campaign type is therefore column 8.
ProjectConfig ReadConfig(const SqlRow& row, size_t first) {
    ProjectConfig config;
    config.IsTestAdsEnabled = Flag(row, first);
    config.IsShowAdsEnabled = Flag(row, first + 1);
    config.IsShowCrossPromoEnabled = Flag(row, first + 2);
    config.IsLogsEnabled = Flag(row, first + 3);
    config.IsUniversalCampaignPoolActive = Flag(row, first + 4);
    config.CampaignTypeToRunInProject = int32_t(Number(row, first + 5));
    return config;
}

std::vector<AdPlacement> LoadPlacements(SqlConnection& connection, int32_t projectId,
                                        const std::string& platform) {
    // Ordering by position restores the order in which InsertPlatform was given the placements.
    SqlResult rows = connection.Run(
        "SELECT name, enabled FROM placements WHERE project_id = $1 "
        "AND platform = $2 ORDER BY position",
        {Param(projectId), platform});
    std::vector<AdPlacement> placements;
    // The struct takes the flag first and then the name, the reverse of the select's columns.
    for (const SqlRow& row : rows.rows) placements.push_back({Flag(row, 1), Text(row, 0)});
    return placements;
}

// Clears what SaveProject is about to write again, so it belongs inside the caller's transaction.
// The projects row stays, which lets its revision go on counting, and reviews and analytics events
// are not in the list, so they are kept.
void DeleteProjectRows(SqlConnection& connection, int32_t projectId) {
    for (const char* table :
         {"placements", "project_platforms", "ad_configs", "campaigns", "analytics_keys"})
        connection.Run(fmt::format("DELETE FROM {} WHERE project_id = $1", table),
                       {Param(projectId)});
}

// Adds rows without looking for earlier ones: the caller first clears the project's old rows and
// holds the transaction. The platform is stored by name, and that is the text LoadProject's
// `platform` argument has to equal.
void InsertPlatform(SqlConnection& connection, int32_t projectId, const SeedPlatform& platform) {
    std::string name = quillon::shared::NameOf(platform.Platform);
    const ProjectConfig& config = platform.ProjectConfig;
    // $1 and $2 are the project and platform; $3 to $8 are the six columns of kConfigColumns, in
    // that order.
    connection.Run(
        fmt::format("INSERT INTO project_platforms (project_id, platform, {}) "
                    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
                    kConfigColumns),
        {Param(projectId), name, Param(config.IsTestAdsEnabled), Param(config.IsShowAdsEnabled),
         Param(config.IsShowCrossPromoEnabled), Param(config.IsLogsEnabled),
         Param(config.IsUniversalCampaignPoolActive), Param(config.CampaignTypeToRunInProject)});
    // The index becomes the stored position, so three placements get 0, 1 and 2.
    for (size_t i = 0; i < platform.AdPlacements.size(); ++i) {
        const AdPlacement& placement = platform.AdPlacements[i];
        connection.Run(
            "INSERT INTO placements (project_id, platform, position, name, enabled) "
            "VALUES ($1, $2, $3, $4, $5)",
            {Param(projectId), name, Param(i), placement.PlacementName,
             Param(placement.IsEnabled)});
    }
}

// Filled by position, so the select in ListAnalyticsEvents must keep this column order. All fields
// after the id are text, and two swapped columns would still compile.
AnalyticsEvent ReadAnalyticsEvent(const SqlRow& row) {
    return {Number(row, 0), Text(row, 1), Text(row, 2), Text(row, 3),
            Text(row, 4),   Text(row, 5), Text(row, 6), Text(row, 7)};
}

// Also positional: the select in ListReviews follows the field order of Review, with project_id
// and rating as the numbers at 1 and 5.
Review ReadReview(const SqlRow& row) {
    return {Number(row, 0), int32_t(Number(row, 1)), Text(row, 2), Text(row, 3),
            Text(row, 4),   int32_t(Number(row, 5)), Text(row, 6), Text(row, 7)};
}

}  // namespace

// A connection that failed is dropped rather than returned: it may be broken or mid-transaction.
template <typename Work>
auto Storage::WithConnection(Work work) {
    // If `work` throws, unwinding destroys this local pointer before Release is reached, which
    // closes the connection. `work` should use only the connection it is given: calling another
    // Storage method from inside it would lease a second one, outside the first one's transaction.
    std::unique_ptr<SqlConnection> connection = Acquire();
    // A void result cannot be kept in a variable while the connection is released, hence the two
    // branches.
    if constexpr (std::is_void_v<decltype(work(*connection))>) {
        work(*connection);
        Release(std::move(connection));
    } else {
        // The result is held by value because another thread may be using the connection as soon
        // as it is released.
        auto result = work(*connection);
        Release(std::move(connection));
        return result;
    }
}

std::unique_ptr<Storage> Storage::Open(const std::string& database, engine::TypeRegistry& types) {
    Connect connect;
    // The prefix match is case-sensitive, and whatever does not match is taken as a file name. The
    // lambdas copy the address because Storage keeps calling them after Open has returned.
    if (database.starts_with("postgresql://") || database.starts_with("postgres://"))
        connect = [database] { return std::make_unique<PostgresConnection>(database); };
    else
        connect = [database] { return std::make_unique<SqliteConnection>(database); };
    return std::make_unique<Storage>(std::move(connect), types);
}

Storage::Storage(Connect connect, engine::TypeRegistry& types)
    : m_connect(std::move(connect)), m_types(types) {
    // This is the first use of m_connect, so an unreachable database fails here and no Storage
    // comes into being. The connection then goes to the idle list, where the next call picks it up
    // with the schema already current.
    WithConnection([](SqlConnection& connection) { return Migrations::Apply(connection); });
}

Storage::~Storage() = default;

std::unique_ptr<SqlConnection> Storage::Acquire() {
    {
        // The lock covers only the list. Opening a connection can take long, so it happens after
        // the lock is gone and does not hold up threads that could reuse one or give one back.
        std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            std::unique_ptr<SqlConnection> connection = std::move(m_idle.back());
            m_idle.pop_back();
            return connection;
        }
    }
    // There is no upper limit: the pool grows to the largest number of calls that ran at once.
    // Three overlapping calls that succeed leave three idle connections.
    return m_connect();
}

void Storage::Release(std::unique_ptr<SqlConnection> connection) {
    std::lock_guard lock(m_mutex);
    m_idle.push_back(std::move(connection));
}

// Runs `change` and raises the project's revision with it, in one transaction.
template <typename Change>
int64_t Storage::ChangeProject(int32_t projectId, Change change) {
    // `change` returns how many rows it matched. With 2 matched rows a project at revision 7 goes
    // to 8, one step per call and not per row; with 0 it stays at 7. If anything throws, the
    // Transaction is destroyed first and rolls back while the connection still exists, and only
    // then is the connection dropped.
    return WithConnection([&](SqlConnection& connection) {
        Transaction transaction(connection);
        int64_t changed = change(connection);
        if (changed > 0)
            connection.Run("UPDATE projects SET revision = revision + 1 WHERE id = $1",
                           {Param(projectId)});
        // Committing before the lambda returns means the connection goes back to the pool with no
        // transaction open.
        transaction.Commit();
        return changed;
    });
}

int Storage::SchemaVersion() {
    return WithConnection(
        [](SqlConnection& connection) { return Migrations::CurrentVersion(connection); });
}

std::optional<ProjectKey> Storage::FindProject(int32_t projectId) {
    return WithConnection([&](SqlConnection& connection) -> std::optional<ProjectKey> {
        SqlResult rows = connection.Run("SELECT signature, revision FROM projects WHERE id = $1",
                                        {Param(projectId)});
        if (rows.rows.empty()) return std::nullopt;
        return ProjectKey{Text(rows.rows[0], 0), Number(rows.rows[0], 1)};
    });
}

std::optional<Project> Storage::LoadProject(int32_t projectId, std::string_view platform) {
    return WithConnection([&](SqlConnection& connection) -> std::optional<Project> {
        std::string id = Param(projectId);
        std::string platformName(platform);
        SqlResult config = connection.Run(
            fmt::format("SELECT {} FROM project_platforms WHERE project_id = $1 AND platform = $2",
                        kConfigColumns),
            {id, platformName});
        // The platform row decides the answer: an unknown project and a known one that is not on
        // this platform both give nullopt.
        if (config.rows.empty()) return std::nullopt;
        Project project;
        project.ProjectConfig = ReadConfig(config.rows[0], 0);
        project.AdPlacements = LoadPlacements(connection, projectId, platformName);
        // Makes the list present but empty, so a project without ad configs gets an empty list
        // rather than an unset one. The same holds for CampaignsData below.
        project.AdConfigs.emplace();
        // Not filtered by platform: the answer carries the project's ad configs for all its
        // platforms, and the campaigns below likewise belong to the project as a whole.
        SqlResult configs = connection.Run(
            "SELECT config FROM ad_configs WHERE project_id = $1 ORDER BY platform", {id});
        for (const SqlRow& row : configs.rows) {
            AdConfig& adConfig = project.AdConfigs->emplace_back();
            engine::ReadContext context(m_types, nullptr, "ad_configs");
            // With exceptions turned off, malformed text does not throw from the parser but goes
            // on to ReadRecord as a discarded value.
            nlohmann::json stored = nlohmann::json::parse(Text(row, 0), nullptr, false);
            if (!m_types.ReadRecord(stored, adConfig, context))
                throw StorageError(
                    fmt::format("project {}: stored ad config: {}", projectId, context.error()));
        }
        project.CampaignsData.emplace();
        SqlResult campaigns = connection.Run(
            "SELECT promoted_id, name, download_url, video FROM campaigns WHERE project_id = $1 "
            "ORDER BY position",
            {id});
        for (const SqlRow& row : campaigns.rows)
            project.CampaignsData->push_back(
                {int32_t(Number(row, 0)), Text(row, 1), Text(row, 2), Text(row, 3)});
        return project;
    });
}

void Storage::SaveProject(const SeedProject& project) {
    WithConnection([&](SqlConnection& connection) {
        Transaction transaction(connection);
        std::string id = Param(project.ProjectId);
        // An upsert rather than delete and insert, so that an existing row keeps its revision and
        // counts on from it, 4 becoming 5. `excluded` is the row offered and `projects` the one
        // stored. In PostgreSQL this also locks the row until the commit, so two saves of the same
        // project do not interleave.
        connection.Run(
            "INSERT INTO projects (id, name, signature) VALUES ($1, $2, $3) "
            "ON CONFLICT (id) DO UPDATE SET name = excluded.name, "
            "signature = excluded.signature, revision = projects.revision + 1",
            {id, project.ProjectName, project.Signature});
        // Old rows must go before the inserts below; otherwise platforms, placements or campaigns
        // dropped from the seed would live on beside the new ones.
        DeleteProjectRows(connection, project.ProjectId);
        for (const SeedPlatform& platform : project.Platforms)
            InsertPlatform(connection, project.ProjectId, platform);
        for (const AdConfig& config : project.AdConfigs) {
            nlohmann::json written = m_types.WriteRecord(config);
            connection.Run(
                "INSERT INTO ad_configs (project_id, platform, config) "
                "VALUES ($1, $2, $3)",
                {id, config.Platform, written.dump()});
            // The key is taken from the same JSON that was just stored, so the two agree. A config
            // that yields no key adds no row, and AnalyticsSecrets finds nothing for it.
            if (std::optional<AnalyticsKey> key = AnalyticsKey::FromAdConfig(written))
                connection.Run(kInsertAnalyticsKey,
                               {id, config.Platform, key->gameKey, key->secretKey});
        }
        for (size_t i = 0; i < project.Campaigns.size(); ++i) {
            const SeedCampaign& campaign = project.Campaigns[i];
            // $1 is the project that owns the list, while $3, the campaign's own ProjectId, goes
            // to promoted_id.
            connection.Run(
                "INSERT INTO campaigns (project_id, position, promoted_id, name, "
                "download_url, video) VALUES ($1, $2, $3, $4, $5, $6)",
                {id, Param(i), Param(campaign.ProjectId), campaign.ProjectName,
                 campaign.DownloadURL, campaign.Video});
        }
        transaction.Commit();
    });
}

std::vector<ProjectSummary> Storage::ListProjects() {
    return WithConnection([&](SqlConnection& connection) {
        // The left join gives one row per project and platform, so a project on two platforms
        // appears twice, and one on no platform appears once with NULL in the joined columns.
        SqlResult rows = connection.Run(fmt::format(
            "SELECT p.id, p.name, pp.platform, {} FROM projects p LEFT JOIN project_platforms pp "
            "ON pp.project_id = p.id ORDER BY p.id, pp.platform",
            kConfigColumns));
        std::vector<ProjectSummary> projects;
        for (const SqlRow& row : rows.rows) {
            ProjectSummary& summary = projects.emplace_back();
            summary.id = int32_t(Number(row, 0));
            summary.name = Text(row, 1);
            // Must come before ReadConfig: the switch columns are NULL here too, and Number would
            // throw on them.
            if (!row.at(2)) continue;
            summary.platform = Text(row, 2);
            summary.config = ReadConfig(row, 3);
            // Running another query inside the loop on the same connection works because Run has
            // already read all the outer rows into memory.
            summary.placements = LoadPlacements(connection, summary.id, summary.platform);
        }
        return projects;
    });
}

int64_t Storage::SetSwitch(int32_t projectId, std::string_view platform, ProjectSwitch which,
                           bool on) {
    // An empty platform makes the $3 test true for every row of the project: on two platforms it
    // returns 2 and raises the revision once. Rows that already hold the wanted value count as
    // well, since the count is of rows matched, not of values that differ.
    return ChangeProject(projectId, [&](SqlConnection& connection) {
        return connection
            .Run(fmt::format("UPDATE project_platforms SET {} = $1 WHERE project_id = $2 "
                             "AND ($3 = '' OR platform = $3)",
                             SwitchColumn(which)),
                 {Param(on), Param(projectId), std::string(platform)})
            .changedRows;
    });
}

int64_t Storage::SetPlacement(int32_t projectId, std::string_view platform,
                              std::string_view placement, bool on) {
    // The placement name must match exactly. With an empty platform, the placement of that name is
    // switched on each platform that has it.
    return ChangeProject(projectId, [&](SqlConnection& connection) {
        return connection
            .Run(
                "UPDATE placements SET enabled = $1 WHERE project_id = $2 "
                "AND ($3 = '' OR platform = $3) AND name = $4",
                {Param(on), Param(projectId), std::string(platform), std::string(placement)})
            .changedRows;
    });
}

void Storage::AddReview(const Review& review) {
    WithConnection([&](SqlConnection& connection) {
        // The id and createdAt in `review` are ignored. The revision stays as it is, because
        // LoadProject's answer contains no reviews. A single insert needs no explicit transaction.
        connection.Run(
            "INSERT INTO reviews (project_id, platform, version, user_id, rating, "
            "review, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7)",
            {Param(review.projectId), review.platform, review.version, review.userId,
             Param(review.rating), review.text, UtcTimestamp()});
    });
}

std::vector<Review> Storage::ListReviews(std::optional<int32_t> projectId) {
    return WithConnection([&](SqlConnection& connection) {
        constexpr const char* kColumns =
            "SELECT id, project_id, platform, version, user_id, rating, review, created_at "
            "FROM reviews";
        // Oldest first relies on ids growing as reviews are added.
        SqlResult rows =
            projectId
                ? connection.Run(fmt::format("{} WHERE project_id = $1 ORDER BY id", kColumns),
                                 {Param(*projectId)})
                : connection.Run(fmt::format("{} ORDER BY id", kColumns));
        std::vector<Review> reviews;
        for (const SqlRow& row : rows.rows) reviews.push_back(ReadReview(row));
        return reviews;
    });
}

std::vector<std::string> Storage::AnalyticsSecrets(std::string_view gameKey) {
    return WithConnection([&](SqlConnection& connection) {
        // DISTINCT folds projects or platforms that share the same pair of keys into one secret.
        SqlResult rows =
            connection.Run("SELECT DISTINCT secret_key FROM analytics_keys WHERE game_key = $1",
                           {std::string(gameKey)});
        std::vector<std::string> secrets;
        for (const SqlRow& row : rows.rows) secrets.push_back(Text(row, 0));
        return secrets;
    });
}

void Storage::AddAnalyticsEvents(const std::vector<AnalyticsEvent>& events) {
    WithConnection([&](SqlConnection& connection) {
        Transaction transaction(connection);
        // Taken once before the loop, so the whole batch carries the same received time. If the
        // third of five events fails, the rollback removes the first two as well.
        std::string receivedAt = UtcTimestamp();
        for (const AnalyticsEvent& event : events)
            connection.Run(
                "INSERT INTO analytics_events (game_key, category, event_id, user_id, "
                "session_id, event, received_at) VALUES ($1, $2, $3, $4, $5, $6, $7)",
                {event.gameKey, event.category, event.eventId, event.userId, event.sessionId,
                 event.json, receivedAt});
        transaction.Commit();
    });
}

std::vector<AnalyticsEvent> Storage::ListAnalyticsEvents(std::optional<std::string> gameKey) {
    return WithConnection([&](SqlConnection& connection) {
        constexpr const char* kColumns =
            "SELECT id, game_key, category, event_id, user_id, session_id, event, received_at "
            "FROM analytics_events";
        // The test is whether a key was given, not whether it has any text: a set but empty key
        // still filters.
        SqlResult rows =
            gameKey ? connection.Run(fmt::format("{} WHERE game_key = $1 ORDER BY id", kColumns),
                                     {*gameKey})
                    : connection.Run(fmt::format("{} ORDER BY id", kColumns));
        std::vector<AnalyticsEvent> events;
        for (const SqlRow& row : rows.rows) events.push_back(ReadAnalyticsEvent(row));
        return events;
    });
}

}  // namespace backend
