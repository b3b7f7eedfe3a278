/*
 * Describes a sphere collider as a shape value, built from the current fields at each call, and
 * lists those fields, including the inherited trigger flag and center, for reflection.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

ColliderShape SphereCollider::shape() const {
    return {.kind = ColliderShape::Kind::Sphere, .center = center, .radius = radius};
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Name("SphereCollider")
        .Field("isTrigger", &SphereCollider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

}  // namespace engine
