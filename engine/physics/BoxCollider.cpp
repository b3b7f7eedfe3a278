/*
 * Describes a box to the physics world as a ColliderShape built afresh from the current fields,
 * and registers those fields for reflection.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

ColliderShape BoxCollider::shape() const {
    return {.kind = ColliderShape::Kind::Box, .center = center, .size = size};
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Name("BoxCollider")
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
}

}  // namespace engine
