#pragma once

#include "engine/nav/NavMeshInput.h"

namespace engine {

class Scene;

// The level geometry of `scene` as its MeshRenderers draw it: every enabled built-in cube and
// plane on an active object that no NavMeshAgent moves. Spheres, capsules and models are left
// out, as in graybox content they are characters and props rather than the level.
NavMeshInput GatherStaticMeshGeometry(Scene& scene);

}  // namespace engine
