#include "core/AdConfigsData.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace quillon::shared {

void AdConfigsData::Read(JsonReader& reader, const nlohmann::json& value, AdConfigsData& out) {
    reader.Field(value, "AdConfigs", out.AdConfigs);
}

nlohmann::ordered_json AdConfigsData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["AdConfigs"] = ToJsonValue(AdConfigs);
    return json;
}

}  // namespace quillon::shared
