/*
 * Describes a capsule to the physics world from its current fields and registers them for
 * reflection.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Copies `height` and `radius` as they stand, even a height below the diameter; no limit is
// applied at this point.
ColliderShape CapsuleCollider::shape() const {
    return {.kind = ColliderShape::Kind::Capsule,
            .center = center,
            .radius = radius,
            .height = height,
            .direction = direction};
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    type.Name("CapsuleCollider")
        .Field("isTrigger", &CapsuleCollider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
