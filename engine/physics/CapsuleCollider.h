#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center`: `height` end to end along `direction`, never shorter than its
// diameter.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // [metres]
    float height = 2.0f;  // [metres]
    CapsuleDirection direction = CapsuleDirection::Y;

    ColliderShape shape() const override;
    static void Reflect(TypeBuilder<CapsuleCollider>& type);
};

}  // namespace engine
