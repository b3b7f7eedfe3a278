/*
 * Connects the Rigidbody component to the physics world. Velocities and the sleep state are held
 * by the world, so those calls pass straight through to it. Forces instead add up in two pending
 * vectors on the component, ready for the next step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/Runtime.h"

namespace engine {

void RigidbodyConstraints::Reflect(TypeBuilder<RigidbodyConstraints>& type) {
    type.Name("RigidbodyConstraints")
        .Field("freezePositionX", &RigidbodyConstraints::freezePositionX)
        .Field("freezePositionY", &RigidbodyConstraints::freezePositionY)
        .Field("freezePositionZ", &RigidbodyConstraints::freezePositionZ)
        .Field("freezeRotationX", &RigidbodyConstraints::freezeRotationX)
        .Field("freezeRotationY", &RigidbodyConstraints::freezeRotationY)
        .Field("freezeRotationZ", &RigidbodyConstraints::freezeRotationZ);
}

glm::vec3 Rigidbody::velocity() const {
    return runtime().physics().Velocity(*this);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    runtime().physics().SetVelocity(*this, velocity);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return runtime().physics().AngularVelocity(*this);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    runtime().physics().SetAngularVelocity(*this, velocity);
}

bool Rigidbody::IsSleeping() const {
    return runtime().physics().IsSleeping(*this);
}

// Calls add up: force-like modes in m_pendingForce, instant ones in m_pendingVelocity. Mass is
// read at the time of the call, so changing it later does not rescale what is already pending.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    // A mass of zero or less gives 0 here, so an impulse then changes nothing instead of dividing
    // by zero.
    float inverseMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            m_pendingForce += force;
            break;
        case ForceMode::Acceleration:
            // Turned into a force: 3 m/s² on a 2 kg body adds 6 N.
            m_pendingForce += force * mass;
            break;
        case ForceMode::Impulse:
            // Turned into a velocity change: 10 N·s on a 2 kg body adds 5 m/s.
            m_pendingVelocity += force * inverseMass;
            break;
        case ForceMode::VelocityChange:
            m_pendingVelocity += force;
            break;
    }
}

void Rigidbody::OnEnable() {
    runtime().physics().BodyChanged(*this);
}

void Rigidbody::OnDisable() {
    runtime().physics().BodyChanged(*this);
}

// Lists the settings only; the body pointer and the pending sums are run-time state and stay out.
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
    type.Name("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("interpolate", &Rigidbody::interpolate)
        .Field("constraints", &Rigidbody::constraints);
}

}  // namespace engine
