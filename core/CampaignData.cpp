#include "core/CampaignData.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace quillon::shared {

void CampaignData::Read(JsonReader& reader, const nlohmann::json& value, CampaignData& out) {
    reader.Field(value, "ProjectId", out.ProjectId);
    reader.Field(value, "ProjectName", out.ProjectName);
    reader.Field(value, "DownloadURL", out.DownloadURL);
    reader.Field(value, "VideoURL", out.VideoURL);
}

nlohmann::ordered_json CampaignData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["ProjectId"] = ToJsonValue(ProjectId);
    json["ProjectName"] = ToJsonValue(ProjectName);
    json["DownloadURL"] = ToJsonValue(DownloadURL);
    json["VideoURL"] = ToJsonValue(VideoURL);
    return json;
}

}  // namespace quillon::shared
