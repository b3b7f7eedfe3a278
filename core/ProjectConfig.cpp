#include "core/ProjectConfig.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace quillon::shared {

void ProjectConfig::Read(JsonReader& reader, const nlohmann::json& value, ProjectConfig& out) {
    reader.Field(value, "IsTestAdsEnabled", out.IsTestAdsEnabled);
    reader.Field(value, "IsShowAdsEnabled", out.IsShowAdsEnabled);
    reader.Field(value, "IsShowCrossPromoEnabled", out.IsShowCrossPromoEnabled);
    reader.Field(value, "IsLogsEnabled", out.IsLogsEnabled);
    reader.Field(value, "IsUniversalCampaignPoolActive", out.IsUniversalCampaignPoolActive);
    reader.Field(value, "CampaignTypeToRunInProject", out.CampaignTypeToRunInProject);
}

nlohmann::ordered_json ProjectConfig::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["IsTestAdsEnabled"] = ToJsonValue(IsTestAdsEnabled);
    json["IsShowAdsEnabled"] = ToJsonValue(IsShowAdsEnabled);
    json["IsShowCrossPromoEnabled"] = ToJsonValue(IsShowCrossPromoEnabled);
    json["IsLogsEnabled"] = ToJsonValue(IsLogsEnabled);
    json["IsUniversalCampaignPoolActive"] = ToJsonValue(IsUniversalCampaignPoolActive);
    json["CampaignTypeToRunInProject"] = ToJsonValue(CampaignTypeToRunInProject);
    return json;
}

}  // namespace quillon::shared
