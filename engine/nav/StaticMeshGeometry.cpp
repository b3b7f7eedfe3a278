/*
 * Builds navigation input from the cubes and planes a scene draws, walking each root object's
 * renderers and filtering them through IsLevelGeometry. What passes is marked walkable and placed
 * by its local-to-world matrix.
 */
#include "engine/nav/StaticMeshGeometry.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

bool IsLevelGeometry(const MeshRenderer& renderer) {
    // A renderer with its mesh field set is left out whatever its primitive says. One under an
    // agent is too, or the agent's own body would become part of the level.
    return renderer.enabled() && renderer.mesh.empty() &&
           (renderer.primitive == PrimitiveType::Cube ||
            renderer.primitive == PrimitiveType::Plane) &&
           !renderer.object().GetComponentInParent<NavMeshAgent>();
}

void AddMesh(NavMeshInput& input, const Mesh& mesh, const glm::mat4& toWorld) {
    std::vector<glm::vec3> points;
    points.reserve(mesh.vertices.size());
    // Keeps the vertex order, so mesh.indices still fit the copied points.
    for (const Vertex& vertex : mesh.vertices) points.push_back(vertex.position);
    input.AddTriangles(points, mesh.indices, true, toWorld);
}

}  // namespace

NavMeshInput GatherStaticMeshGeometry(Scene& scene) {
    NavMeshInput input;
    for (Object* root : scene.GetRootObjects()) {
        for (MeshRenderer* renderer : root->GetComponentsInChildren<MeshRenderer>()) {
            if (!IsLevelGeometry(*renderer)) continue;
            glm::mat4 toWorld = renderer->transform().localToWorldMatrix();
            // A cube has a volume to record as solid; the filter leaves only planes for the other
            // branch.
            if (renderer->primitive == PrimitiveType::Cube)
                input.AddBox(toWorld, true);
            else
                AddMesh(input, SharedPrimitiveMesh(renderer->primitive), toWorld);
        }
    }
    return input;
}

}  // namespace engine
