/*
 * Registers the two fields of a sandbox task with reflection by name.
 */
#include "kit/game/Task.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

void Task::Reflect(engine::TypeBuilder<Task>& type) {
    type.Name("Task").Field("TaskObject", &Task::TaskObject).Field("TaskBrief", &Task::TaskBrief);
}

}  // namespace tessel
