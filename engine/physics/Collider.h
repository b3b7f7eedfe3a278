#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Rigidbody;
struct PhysicsBody;

template <typename T>
class TypeBuilder;

// Base of the shapes that take part in physics. An enabled collider on an active object is in
// the runtime's physics world: static without a Rigidbody on its object or a parent, moved with
// that body otherwise. A trigger takes no part in collisions; it reports the colliders that
// start and stop overlapping it through OnTriggerEnter/OnTriggerExit.
class Collider : public Component {
public:
    bool isTrigger = false;
    // [metres] the shape's centre in the object's local space.
    glm::vec3 center{0.0f};

    virtual ColliderShape shape() const = 0;
    // The Rigidbody on this object or the nearest parent; null for a static collider.
    Rigidbody* attachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsBody* m_body = nullptr;  // owned by the physics world while enabled
};

}  // namespace engine
