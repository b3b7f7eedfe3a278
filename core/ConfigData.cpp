#include "core/ConfigData.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace quillon::shared {

void ConfigData::Read(JsonReader& reader, const nlohmann::json& value, ConfigData& out) {
    reader.Field(value, "AdTimer", out.AdTimer);
    reader.Field(value, "NetworkPriority", out.NetworkPriority);
    reader.Field(value, "BannerSize", out.BannerSize);
    reader.Field(value, "BannerPosition", out.BannerPosition);
    reader.Field(value, "MRECPosition", out.MRECPosition);
}

nlohmann::ordered_json ConfigData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["AdTimer"] = ToJsonValue(AdTimer);
    json["NetworkPriority"] = ToJsonValue(NetworkPriority);
    json["BannerSize"] = ToJsonValue(BannerSize);
    json["BannerPosition"] = ToJsonValue(BannerPosition);
    json["MRECPosition"] = ToJsonValue(MRECPosition);
    return json;
}

}  // namespace quillon::shared
