/*
 * Describes AdComplete to the type registry field by field, so that JsonHelper can read and write
 * it inside ProjectMeta's AdCompleted list.
 */
#include "core/AdComplete.h"

#include "engine/reflect/TypeBuilder.h"

namespace quillon::shared {

void AdComplete::Reflect(engine::TypeBuilder<AdComplete>& type) {
    type.Name("AdComplete")
        .Field("Platform", &AdComplete::Platform)
        .Field("SyncType", &AdComplete::SyncType)
        .Field("IsSynced", &AdComplete::IsSynced)
        .Field("SyncCounter", &AdComplete::SyncCounter)
        .Field("FileName", &AdComplete::FileName);
}

}  // namespace quillon::shared
