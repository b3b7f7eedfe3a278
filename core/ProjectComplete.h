#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quillon::shared {

class JsonReader;

// One synchronisation step of the editor-side project tooling; SyncType is a SyncTypes name.
struct ProjectComplete {
    std::string Platform;
    std::string SyncType;
    bool IsSynced = false;

    ProjectComplete() = default;
    ProjectComplete(std::string platform, std::string syncType, bool isSynced)
        : Platform(std::move(platform)), SyncType(std::move(syncType)), IsSynced(isSynced) {}

    static void Read(JsonReader& reader, const nlohmann::json& value, ProjectComplete& out);
    nlohmann::ordered_json ToJson() const;
};

}  // namespace quillon::shared
