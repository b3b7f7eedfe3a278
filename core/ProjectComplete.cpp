/*
 * Describes one synchronisation step for the registry; ProjectMeta keeps these in CheckList. The
 * fields match AdComplete's without the counter and file names.
 */
#include "core/ProjectComplete.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void ProjectComplete::Reflect(engine::TypeBuilder<ProjectComplete>& type) {
    type.Name("ProjectComplete")
        .Field("Platform", &ProjectComplete::Platform)
        .Field("SyncType", &ProjectComplete::SyncType)
        .Field("IsSynced", &ProjectComplete::IsSynced);
}

}  // namespace quillon::shared
