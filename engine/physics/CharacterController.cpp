/*
 * Moves a character through the physics world and keeps what the last move touched and achieved.
 */
#include "engine/physics/CharacterController.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/Runtime.h"

namespace engine {

int CharacterController::Move(const glm::vec3& motion) {
    glm::vec3 before = transform().position();
    m_flags = runtime().physics().Move(*this, motion, m_grounded);
    double frame = runtime().time().deltaTime();
    // Measured from the distance really covered, not from `motion`: 0.1 m in a 0.02 s frame is 5
    // m/s, and a blocked move gives 0. A frame without time also gives 0 instead of a division by
    // zero.
    m_velocity = frame > 0.0 ? (transform().position() - before) / float(frame) : glm::vec3(0.0f);
    return m_flags;
}

// The axis is fixed to Y, so unlike a CapsuleCollider it offers no direction to edit.
ColliderShape CharacterController::shape() const {
    return {.kind = ColliderShape::Kind::Capsule,
            .center = center,
            .radius = radius,
            .height = height,
            .direction = CapsuleDirection::Y};
}

void CharacterController::Reflect(TypeBuilder<CharacterController>& type) {
    type.Name("CharacterController")
        .Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth);
}

}  // namespace engine
