#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace fps {

// Marks a ladder's volume. A player controller on it takes from here the values it climbs by
// (its climbladder, ladderposition, ladderforward and climbdirection); the trigger that tells
// it it is on the ladder is the volume's collider. Directions are authored in the volume's own
// frame, so a rotated ladder needs no other change.
class LadderVolume : public engine::Component {
public:
    // [local direction] the way up the ladder.
    glm::vec3 climbdirection{0.0f, 1.0f, 0.0f};
    // [local direction] the way a climber faces: towards the rungs.
    glm::vec3 ladderforward{0.0f, 0.0f, 1.0f};

    // [world] the two directions, unit length.
    glm::vec3 ClimbDirection() const;
    glm::vec3 LadderForward() const;
    // [world point] where a climber at `climber` holds on: the nearest point of the ladder's
    // axis (through the volume's origin along ClimbDirection).
    glm::vec3 HoldPoint(glm::vec3 climber) const;

    static void Reflect(engine::TypeBuilder<LadderVolume>& type);
};

}  // namespace fps
