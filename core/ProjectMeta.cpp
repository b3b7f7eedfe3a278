/*
 * Describes the editor-side meta record for the registry. Both lists are optional, so an absent
 * list and an empty one are kept apart.
 */
#include "core/ProjectMeta.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void ProjectMeta::Reflect(engine::TypeBuilder<ProjectMeta>& type) {
    type.Name("ProjectMeta")
        .Field("ProjectId", &ProjectMeta::ProjectId)
        .Field("ProjectVersion", &ProjectMeta::ProjectVersion)
        .Field("CheckList", &ProjectMeta::CheckList)
        .Field("AdCompleted", &ProjectMeta::AdCompleted);
}

}  // namespace quillon::shared
