/*
 * Turns the static colliders of the physics world into navigation input, keeping those of one
 * scene and marking them all walkable.
 */
#include "engine/nav/StaticColliderGeometry.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

NavMeshInput GatherStaticColliderGeometry(Scene& scene, PhysicsWorld& physics) {
    NavMeshInput input;
    for (const StaticGeometry& entry : physics.StaticColliderGeometry()) {
        if (entry.collider->object().scene() != &scene) continue;
        // Boxes also register as solids. Other shapes pass no matrix, so their vertices are taken
        // as world space already.
        if (entry.isBox)
            input.AddBox(entry.boxTransform, true);
        else
            input.AddTriangles(entry.vertices, entry.indices, true);
    }
    return input;
}

}  // namespace engine
