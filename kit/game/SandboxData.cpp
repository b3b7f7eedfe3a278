#include "kit/game/SandboxData.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

// The clock values are run-time state, so content does not author them.
void SandboxData::Reflect(engine::TypeBuilder<SandboxData>& type) {
    type.Name("SandboxData")
        .Field("TaskSequence", &SandboxData::TaskSequence)
        .Field("TaskData", &SandboxData::TaskData)
        .Field("GameplayMinutes", &SandboxData::GameplayMinutes);
}

}  // namespace tessel
