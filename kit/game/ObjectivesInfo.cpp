/*
 * Registers an objective's instruction, marker and completion events; ShowMarkerInfo() is computed
 * from the marker and so is not a field.
 */
#include "kit/game/ObjectivesInfo.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

void ObjectivesInfo::Reflect(engine::TypeBuilder<ObjectivesInfo>& type) {
    type.Name("ObjectivesInfo")
        .Field("Instruction", &ObjectivesInfo::Instruction)
        .Field("ObjectiveMarker", &ObjectivesInfo::ObjectiveMarker)
        .Field("OnObjectiveComplete", &ObjectivesInfo::OnObjectiveComplete);
}

}  // namespace tessel
