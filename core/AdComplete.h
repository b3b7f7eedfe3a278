#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"

namespace quillon::shared {

// One synchronised ad asset of the editor-side project tooling, with the files it uploaded.
struct AdComplete {
    std::string Platform;
    std::string SyncType;
    bool IsSynced = false;
    int32_t SyncCounter = 0;
    std::vector<std::string> FileName;

    AdComplete() = default;
    AdComplete(std::string platform, std::string syncType, bool isSynced)
        : Platform(std::move(platform)), SyncType(std::move(syncType)), IsSynced(isSynced) {}

    static void Reflect(engine::TypeBuilder<AdComplete>& type);
};

}  // namespace quillon::shared
