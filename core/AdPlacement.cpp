#include "core/AdPlacement.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace quillon::shared {

void AdPlacement::Read(JsonReader& reader, const nlohmann::json& value, AdPlacement& out) {
    reader.Field(value, "IsEnabled", out.IsEnabled);
    reader.Field(value, "PlacementName", out.PlacementName);
}

nlohmann::ordered_json AdPlacement::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["IsEnabled"] = ToJsonValue(IsEnabled);
    json["PlacementName"] = ToJsonValue(PlacementName);
    return json;
}

}  // namespace quillon::shared
