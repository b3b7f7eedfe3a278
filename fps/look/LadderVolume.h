#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace fps {

class FirstPersonLook;
class LadderVolume;

// A player controller that climbs, told by a ladder's volume when its body comes onto the
// ladder and leaves it (once each per volume, however many of the body's colliders touch it);
// it takes its climbing values (climbladder, ladderposition, ladderforward, climbdirection)
// from the volume.
class ILadderClimber {
public:
    virtual void EnterLadder(const LadderVolume& ladder) = 0;
    virtual void ExitLadder(const LadderVolume& ladder) = 0;

protected:
    ~ILadderClimber() = default;
};

// A ladder's volume, on an object with a trigger collider. A body entering it (a
// CharacterController, a collider under the player) has the ILadderClimber above it told and
// its FirstPersonLook set climbing along the ladder's facing; leaving undoes both. Volumes may
// overlap (a long ladder in parts): the look keeps climbing, along the facing of a volume the
// body is still in, until it has left them all. Directions are authored in the volume's own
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

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // True when a collider inside, other than `except`, belongs to the body `collider` is on.
    bool HoldsBodyOf(const engine::Collider& collider, const engine::Collider* except) const;
    void ClimbOnInAnotherVolume(FirstPersonLook& look, const engine::Collider& leaving);

    // The colliders overlapping the volume, from their enter to their exit.
    std::vector<engine::Ref<engine::Collider>> m_inside;
};

}  // namespace fps
