#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/reflect/Reflect.h"

namespace tessel {

// One objective of a level. Objectives are completed strictly in list order; the marker is
// shown while the objective is current and hidden once it is done.
struct ObjectivesInfo {
    std::string Instruction;
    // Optional. Deactivated upon objective completion.
    engine::Ref<engine::Object> ObjectiveMarker;
    engine::EventList OnObjectiveComplete;

    // True when no marker is set (the editor then shows the hint instead of the field).
    bool ShowMarkerInfo() const { return !ObjectiveMarker; }

    static void Reflect(engine::TypeBuilder<ObjectivesInfo>& type);
};

}  // namespace tessel
