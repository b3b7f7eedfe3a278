#include "core/ErrorResponse.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace quillon::shared {

void ErrorResponse::Read(JsonReader& reader, const nlohmann::json& value, ErrorResponse& out) {
    reader.Field(value, "detail", out.detail);
}

nlohmann::ordered_json ErrorResponse::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["detail"] = ToJsonValue(detail);
    return json;
}

}  // namespace quillon::shared
