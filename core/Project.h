#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/AdConfig.h"
#include "core/AdPlacement.h"
#include "core/CampaignData.h"
#include "core/ProjectConfig.h"
#include "engine/reflect/Reflect.h"

namespace quillon::shared {

// The backend's answer to the project request. Absent lists stay empty optionals: callers tell
// "not sent" from "sent empty".
struct Project {
    std::optional<quillon::shared::ProjectConfig> ProjectConfig;
    std::optional<std::vector<AdPlacement>> AdPlacements;
    std::optional<std::vector<AdConfig>> AdConfigs;
    std::optional<std::vector<CampaignData>> CampaignsData;

    static void Reflect(engine::TypeBuilder<Project>& type);
};

}  // namespace quillon::shared
