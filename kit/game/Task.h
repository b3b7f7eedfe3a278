#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace tessel {

// One sandbox task: the object shown while it is active and the text of its briefing.
struct Task {
    engine::Ref<engine::Object> TaskObject;
    std::string TaskBrief;

    static void Reflect(engine::TypeBuilder<Task>& type);
};

}  // namespace tessel
