#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Rigidbody;
struct PhysicsJoint;

// Ties the Rigidbody on its object to `connectedBody` (or to the world when that is empty) at
// `anchor`. The constraint exists while the joint is enabled and both bodies are in the world;
// it is made again when a body's kind changes (a limb turning from kinematic to simulated).
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    // [metres] in this object's local space.
    glm::vec3 anchor{0.0f};
    // The hinge axis, or the twist axis of a character joint, in local space.
    glm::vec3 axis{1.0f, 0.0f, 0.0f};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsJoint* m_joint = nullptr;
};

}  // namespace engine
