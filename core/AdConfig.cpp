#include "core/AdConfig.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace quillon::shared {

void AdConfig::Read(JsonReader& reader, const nlohmann::json& value, AdConfig& out) {
    reader.Field(value, "Platform", out.Platform);
    reader.Field(value, "ConfigData", out.ConfigData);
    reader.Field(value, "AdIds", out.AdIds);
}

nlohmann::ordered_json AdConfig::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["Platform"] = ToJsonValue(Platform);
    json["ConfigData"] = ToJsonValue(ConfigData);
    json["AdIds"] = ToJsonValue(AdIds);
    return json;
}

}  // namespace quillon::shared
