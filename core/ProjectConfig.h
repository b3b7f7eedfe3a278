/*
 * Declares plain values that default to false and 0, so a key missing from the answer leaves its
 * switch off. Project wraps the record in an optional to tell "not sent" from all defaults.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"

namespace quillon::shared {

// The project's switches in the backend's answer.
struct ProjectConfig {
    bool IsTestAdsEnabled = false;
    bool IsShowAdsEnabled = false;
    bool IsShowCrossPromoEnabled = false;
    bool IsLogsEnabled = false;
    bool IsUniversalCampaignPoolActive = false;
    int32_t CampaignTypeToRunInProject = 0;

    static void Reflect(engine::TypeBuilder<ProjectConfig>& type);
};

}  // namespace quillon::shared
