#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quillon::shared {

class JsonReader;

// The project's switches in the backend's answer.
struct ProjectConfig {
    bool IsTestAdsEnabled = false;
    bool IsShowAdsEnabled = false;
    bool IsShowCrossPromoEnabled = false;
    bool IsLogsEnabled = false;
    bool IsUniversalCampaignPoolActive = false;
    int32_t CampaignTypeToRunInProject = 0;

    static void Read(JsonReader& reader, const nlohmann::json& value, ProjectConfig& out);
    nlohmann::ordered_json ToJson() const;
};

}  // namespace quillon::shared
