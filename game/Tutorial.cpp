/*
 * Registers the four fields a designer fills in; ParentCache and siblingCache stay out, as they
 * are recorded at run time.
 */
#include "game/Tutorial.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void Tutorial::Reflect(engine::TypeBuilder<Tutorial>& type) {
    type.Name("Tutorial")
        .Field("QueueID", &Tutorial::QueueID)
        .Field("Instruction", &Tutorial::Instruction)
        .Field("TargetObject", &Tutorial::TargetObject)
        .Field("TargetInHUD", &Tutorial::TargetInHUD);
}

}  // namespace game
