#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshInput.h"
#include "engine/signal/Signal.h"

namespace engine {

class DebugDraw;
class NavMeshAgent;
class NavMeshSurface;
class Runtime;
class Scene;

// The navigation of a runtime: the live surfaces (one per scene, each with its crowd) and the
// enabled agents. Created by the Runtime and stepped after LateUpdate, on game time: agents place
// themselves on their scene's mesh, every crowd moves, and each agent moves its transform. In
// the debug view it draws each surface's polygon edges and each agent's path.
class NavigationSystem {
public:
    // The level geometry of a scene, without settings. The engine plugs in the static colliders;
    // until it does, the static cubes and planes drawn by MeshRenderers are used.
    using GeometrySource = std::function<NavMeshInput(Scene&)>;

    explicit NavigationSystem(Runtime& runtime);
    ~NavigationSystem();
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // An empty source restores the default.
    void SetGeometrySource(GeometrySource source);
    NavMeshInput GatherGeometry(Scene& scene) const;

    // The surface the agents of `scene` walk on: the scene's own, else the active scene's.
    NavMeshSurface* SurfaceFor(const Scene* scene) const;
    // On the active scene's mesh (NavMesh::SamplePosition); none without a mesh.
    std::optional<NavMeshHit> SamplePosition(const glm::vec3& point, float maxDistance) const;

    // Called by the components as they are enabled and disabled.
    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    // Takes every agent off the surface's crowd; they join again in the next step.
    void DetachAgents(const NavMeshSurface& surface);

    // Adds the meshes' polygon edges and the agents' paths (a line strip from each agent through
    // its corners), lifted a little so the floor does not hide them.
    void DrawDebugView(DebugDraw& draw) const;

private:
    friend class Runtime;  // Step moves the crowds
    void Step();
    // True when a crowd had to grow, which takes its agents off it.
    bool JoinWaitingAgents();

    Runtime& m_runtime;
    GeometrySource m_geometrySource;
    std::vector<Ref<NavMeshSurface>> m_surfaces;
    std::vector<Ref<NavMeshAgent>> m_agents;
    ScopedConnection m_debugView;
};

}  // namespace engine
