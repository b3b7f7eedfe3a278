#include "core/MessageResponse.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace quillon::shared {

void MessageResponse::Read(JsonReader& reader, const nlohmann::json& value, MessageResponse& out) {
    reader.Field(value, "message", out.message);
    reader.Field(value, "detail", out.detail);
}

nlohmann::ordered_json MessageResponse::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["message"] = ToJsonValue(message);
    json["detail"] = ToJsonValue(detail);
    return json;
}

}  // namespace quillon::shared
