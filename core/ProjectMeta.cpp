#include "core/ProjectMeta.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

namespace quillon::shared {

void ProjectMeta::Read(JsonReader& reader, const nlohmann::json& value, ProjectMeta& out) {
    reader.Field(value, "ProjectId", out.ProjectId);
    reader.Field(value, "ProjectVersion", out.ProjectVersion);
    reader.Field(value, "CheckList", out.CheckList);
    reader.Field(value, "AdCompleted", out.AdCompleted);
}

nlohmann::ordered_json ProjectMeta::ToJson() const {
    return {{"ProjectId", ProjectId},
            {"ProjectVersion", ProjectVersion},
            {"CheckList", ToJsonValue(CheckList)},
            {"AdCompleted", ToJsonValue(AdCompleted)}};
}

}  // namespace quillon::shared
