#include "core/ProjectComplete.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace quillon::shared {

void ProjectComplete::Read(JsonReader& reader, const nlohmann::json& value, ProjectComplete& out) {
    reader.Field(value, "Platform", out.Platform);
    reader.Field(value, "SyncType", out.SyncType);
    reader.Field(value, "IsSynced", out.IsSynced);
}

nlohmann::ordered_json ProjectComplete::ToJson() const {
    return {{"Platform", Platform}, {"SyncType", SyncType}, {"IsSynced", IsSynced}};
}

}  // namespace quillon::shared
