/*
 * Picks the mesh a collider uses, describes it to the physics world and registers the fields for
 * reflection.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

ColliderShape MeshCollider::shape() const {
    const Mesh* source = nullptr;
    // A named `mesh` wins over `primitive`, which defaults to a cube; with no mesh and
    // PrimitiveType::None the pointer stays null.
    if (!mesh.empty())
        source = mesh.get();
    else if (primitive != PrimitiveType::None)
        source = &SharedPrimitiveMesh(primitive);
    return {.kind = ColliderShape::Kind::Mesh, .center = center, .mesh = source, .convex = convex};
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& type) {
    type.Name("MeshCollider")
        .Field("isTrigger", &MeshCollider::isTrigger)
        .Field("center", &MeshCollider::center)
        .Field("mesh", &MeshCollider::mesh)
        .Field("primitive", &MeshCollider::primitive)
        .Field("convex", &MeshCollider::convex);
}

}  // namespace engine
