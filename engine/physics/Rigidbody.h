#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Enum.h"

namespace engine {

struct PhysicsBody;

template <typename T>
class TypeBuilder;

// How AddForce treats its vector: a force [N] or acceleration [m/s²] over the next step, or an
// impulse [N·s] or velocity change [m/s] at once.
ENGINE_ENUM(ForceMode, int, Force, Acceleration, Impulse, VelocityChange);

// Axes a body may not move along or turn about, in world space.
struct RigidbodyConstraints {
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    bool operator==(const RigidbodyConstraints&) const = default;
    static void Reflect(TypeBuilder<RigidbodyConstraints>& type);
};

// Makes the colliders of its object and children move: simulated (gravity, forces, contacts)
// or, with `isKinematic`, following its transform and pushing simulated bodies aside. The
// first non-trigger collider on its own object is the body's shape; a body needs one. The
// physics world reads the fields every fixed step, so they may change at run time (a ragdoll
// switches `isKinematic` off at death).
class Rigidbody : public Component {
public:
    float mass = 1.0f;          // [kg, > 0]
    float drag = 0.0f;          // [1/s] linear damping
    float angularDrag = 0.05f;  // [1/s]
    bool useGravity = true;
    bool isKinematic = false;
    // The transform shows the pose between the last two fixed steps, so motion looks smooth
    // at any frame rate; code reading it sees that pose too.
    bool interpolate = true;
    RigidbodyConstraints constraints;

    // [m/s], [rad/s] in world space; zero while the body is not in the world.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    // Ignored by kinematic bodies.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // True once the body has come to rest and the simulation stopped moving it.
    bool IsSleeping() const;

    static void Reflect(TypeBuilder<Rigidbody>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsBody* m_body = nullptr;      // the world's body of this object's collider, if any
    glm::vec3 m_pendingForce{0.0f};     // [N] for the next step
    glm::vec3 m_pendingVelocity{0.0f};  // [m/s] change applied at the next step
};

}  // namespace engine
