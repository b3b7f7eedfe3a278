#pragma once

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/resources/AssetRef.h"

namespace engine {

// Triangles of a model resource (`mesh`) or, when none is named, of a built-in `primitive`.
// A concave mesh only stands still: on a simulated or kinematic body set `convex`, which
// collides with the mesh's convex hull.
class MeshCollider : public Collider {
public:
    AssetRef<Mesh> mesh;
    PrimitiveType primitive = PrimitiveType::Cube;
    bool convex = false;

    ColliderShape shape() const override;
    static void Reflect(TypeBuilder<MeshCollider>& type);
};

}  // namespace engine
