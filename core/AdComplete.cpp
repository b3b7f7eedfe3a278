#include "core/AdComplete.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace quillon::shared {

void AdComplete::Read(JsonReader& reader, const nlohmann::json& value, AdComplete& out) {
    reader.Field(value, "Platform", out.Platform);
    reader.Field(value, "SyncType", out.SyncType);
    reader.Field(value, "IsSynced", out.IsSynced);
    reader.Field(value, "SyncCounter", out.SyncCounter);
    reader.Field(value, "FileName", out.FileName);
}

nlohmann::ordered_json AdComplete::ToJson() const {
    return {{"Platform", Platform},
            {"SyncType", SyncType},
            {"IsSynced", IsSynced},
            {"SyncCounter", SyncCounter},
            {"FileName", ToJsonValue(FileName)}};
}

}  // namespace quillon::shared
