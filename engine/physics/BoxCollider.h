#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An oriented box around `center`.
class BoxCollider : public Collider {
public:
    // [metres] full extents along the local axes.
    glm::vec3 size{1.0f};

    ColliderShape shape() const override;
    static void Reflect(TypeBuilder<BoxCollider>& type);
};

}  // namespace engine
