#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/seed/SeedProject.h"
#include "backend/storage/AnalyticsEvent.h"
#include "backend/storage/ProjectKey.h"
#include "backend/storage/ProjectSummary.h"
#include "backend/storage/Review.h"
#include "backend/storage/SqlConnection.h"
#include "core/Project.h"

namespace engine {
class TypeRegistry;
}

namespace backend {

// The switches the admin command line turns on and off per project.
enum class ProjectSwitch { Ads, TestAds, CrossPromo, Logs };

// The backend's data: projects with their per-platform switches and placements, ad configs,
// campaigns, and the reviews players send. One interface over SQLite and PostgreSQL: the
// queries are written once, the two differ only in their SqlConnection. Thread-safe: each call
// leases a connection of its own, opening one more when all are busy. Throws StorageError.
class Storage {
public:
    using Connect = std::function<std::unique_ptr<SqlConnection>()>;

    // Opens "postgresql://…" (or "postgres://…") on PostgreSQL and anything else as an SQLite
    // file, and brings the schema up to date.
    static std::unique_ptr<Storage> Open(const std::string& database, engine::TypeRegistry& types);
    Storage(Connect connect, engine::TypeRegistry& types);
    ~Storage();

    int SchemaVersion();

    // Nullopt for an unknown project.
    std::optional<ProjectKey> FindProject(int32_t projectId);
    // The answer to the project request; nullopt when the project is not on that platform.
    // A campaign's VideoURL holds the seed's Video as given.
    std::optional<quillon::shared::Project> LoadProject(int32_t projectId,
                                                        std::string_view platform);
    // Writes the project in full, replacing what it had: saving the same project twice leaves
    // the same rows. Its reviews stay.
    void SaveProject(const SeedProject& project);
    std::vector<ProjectSummary> ListProjects();

    // On one platform, or on all of the project's when `platform` is empty. Returns the number
    // of platforms (or placements) changed; 0 when nothing matched. Saving and every change
    // that matched raise the project's revision.
    int64_t SetSwitch(int32_t projectId, std::string_view platform, ProjectSwitch which, bool on);
    int64_t SetPlacement(int32_t projectId, std::string_view platform, std::string_view placement,
                         bool on);

    // Stores the review with a new id and the current time.
    void AddReview(const Review& review);
    // Oldest first; all projects' when `projectId` is empty.
    std::vector<Review> ListReviews(std::optional<int32_t> projectId);

    // The secret keys that may sign batches of `gameKey` (one per project and platform that
    // names it; usually one); empty for an unknown game key.
    std::vector<std::string> AnalyticsSecrets(std::string_view gameKey);
    // Stores a batch in one transaction, each event with a new id and the current time.
    void AddAnalyticsEvents(const std::vector<AnalyticsEvent>& events);
    // Oldest first; all games' when `gameKey` is empty.
    std::vector<AnalyticsEvent> ListAnalyticsEvents(std::optional<std::string> gameKey);

private:
    std::unique_ptr<SqlConnection> Acquire();
    void Release(std::unique_ptr<SqlConnection> connection);
    template <typename Work>
    auto WithConnection(Work work);
    template <typename Change>
    int64_t ChangeProject(int32_t projectId, Change change);

    Connect m_connect;
    engine::TypeRegistry& m_types;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<SqlConnection>> m_idle;
};

}  // namespace backend
