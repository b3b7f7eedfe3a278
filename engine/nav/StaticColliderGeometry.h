#pragma once

#include "engine/nav/NavMeshInput.h"

namespace engine {

class PhysicsWorld;
class Scene;

// The level geometry of `scene` as its static, non-trigger colliders give it: what agents walk
// on and around. Empty when the scene has no such collider.
NavMeshInput GatherStaticColliderGeometry(Scene& scene, PhysicsWorld& physics);

}  // namespace engine
