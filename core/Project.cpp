#include "core/Project.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace quillon::shared {

void Project::Read(JsonReader& reader, const nlohmann::json& value, Project& out) {
    reader.Field(value, "ProjectConfig", out.ProjectConfig);
    reader.Field(value, "AdPlacements", out.AdPlacements);
    reader.Field(value, "AdConfigs", out.AdConfigs);
    reader.Field(value, "CampaignsData", out.CampaignsData);
}

nlohmann::ordered_json Project::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["ProjectConfig"] = ToJsonValue(ProjectConfig);
    json["AdPlacements"] = ToJsonValue(AdPlacements);
    json["AdConfigs"] = ToJsonValue(AdConfigs);
    json["CampaignsData"] = ToJsonValue(CampaignsData);
    return json;
}

}  // namespace quillon::shared
