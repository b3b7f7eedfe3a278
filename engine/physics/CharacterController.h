#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// Which sides of the capsule touched something during the last Move.
enum CollisionFlags : int {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4
};

// An upright capsule moved only by Move: collide-and-slide against every non-trigger collider
// its layer collides with, climbing steps up to `stepOffset` and slopes up to `slopeLimit`.
// It is a kinematic collider itself, so rays, triggers and other controllers see it. It does not
// fall by itself: the caller adds gravity to the motion it passes.
class CharacterController : public Collider {
public:
    float radius = 0.5f;       // [metres]
    float height = 2.0f;       // [metres] end to end, at least 2 × radius
    float slopeLimit = 45.0f;  // [degrees] steeper ground is slid down, not stood on
    float stepOffset = 0.3f;   // [metres] highest ledge climbed without jumping
    float skinWidth = 0.08f;   // [metres] gap kept from what the capsule touches [Limit: > 0]

    // Moves by `motion` [metres, world space] as far as the world lets it and returns the
    // CollisionFlags touched. Works also before the object is in the world (no collisions).
    int Move(const glm::vec3& motion);
    // Standing on walkable ground after the last Move.
    bool isGrounded() const { return m_grounded; }
    // [m/s] what the last Move achieved over that frame's deltaTime.
    glm::vec3 velocity() const { return m_velocity; }
    int collisionFlags() const { return m_flags; }

    ColliderShape shape() const override;
    static void Reflect(TypeBuilder<CharacterController>& type);

private:
    bool m_grounded = false;
    glm::vec3 m_velocity{0.0f};
    int m_flags = kCollidedNone;
};

}  // namespace engine
