#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace game {

// One instruction of a GameTutorial: its panel, whose first button acknowledges it, and the
// interface element it points at, lifted above the overlay while the instruction is shown.
struct Tutorial {
    // One-based position; entries sharing a number are shown together.
    int32_t QueueID = 0;
    engine::Ref<engine::Object> Instruction;
    engine::Ref<engine::Object> TargetObject;
    // Without TargetObject: a path below the active character's HUD ("TouchControls/Jump"), as
    // each character carries a HUD of its own.
    std::string TargetInHUD;
    // Where TargetObject sat at start (parent and place among its siblings, so it is drawn in
    // its old order again); recorded by the tutorial.
    engine::Ref<engine::Object> ParentCache;
    size_t siblingCache = 0;

    static void Reflect(engine::TypeBuilder<Tutorial>& type);
};

}  // namespace game
