#pragma once

#include <string>

#include "engine/reflect/Reflect.h"

namespace quillon::shared {

// One synchronisation step of the editor-side project tooling; SyncType is a SyncTypes name.
struct ProjectComplete {
    std::string Platform;
    std::string SyncType;
    bool IsSynced = false;

    ProjectComplete() = default;
    ProjectComplete(std::string platform, std::string syncType, bool isSynced)
        : Platform(std::move(platform)), SyncType(std::move(syncType)), IsSynced(isSynced) {}

    static void Reflect(engine::TypeBuilder<ProjectComplete>& type);
};

}  // namespace quillon::shared
