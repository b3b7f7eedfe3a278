/*
 * Keeps a runtime's enabled surfaces and agents and moves them forward together. Components add
 * and remove themselves; Step drops dead references, lets waiting agents join a crowd, then has
 * agents send requests, crowds advance and agents follow, in that order. The same two lists answer
 * which surface serves a scene and feed the debug drawing. Geometry for a build comes from a
 * plugged-in source or, without one, from static colliders and then static meshes.
 */
#include "engine/nav/NavigationSystem.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/StaticColliderGeometry.h"
#include "engine/nav/StaticMeshGeometry.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

const Color kNavMeshColour{0.25f, 0.65f, 1.0f, 1.0f};
const Color kAgentPathColour{1.0f, 0.25f, 0.9f, 1.0f};
// [m] above the mesh, which itself lies up to a cell height above the floor.
constexpr float kNavMeshLift = 0.05f;
// Twice the mesh's lift, so paths show above the polygon edges.
constexpr float kAgentPathLift = 0.1f;

}  // namespace

// The connection's callback captures this. As m_debugView is the last member declared, it is
// destroyed before the lists that DrawDebugView reads.
NavigationSystem::NavigationSystem(Runtime& runtime)
    : m_runtime(runtime),
      m_debugView(Connect(runtime.graphics().debugDraw().drawing,
                          [this](DebugDraw& draw) { DrawDebugView(draw); })) {}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::SetGeometrySource(GeometrySource source) {
    m_geometrySource = std::move(source);
}

// Static colliders are the level geometry; a scene without any (graybox content drawn only)
// walks on its static cubes and planes instead.
NavMeshInput NavigationSystem::GatherGeometry(Scene& scene) const {
    // A plugged-in source has the final word: even an empty result from it does not lead to the
    // fallbacks below.
    if (m_geometrySource) return m_geometrySource(scene);
    NavMeshInput colliders = GatherStaticColliderGeometry(scene, m_runtime.physics());
    return colliders.triangleCount() > 0 || !colliders.solids.empty()
               ? colliders
               : GatherStaticMeshGeometry(scene);
}

NavMeshSurface* NavigationSystem::SurfaceFor(const Scene* scene) const {
    NavMeshSurface* fallback = nullptr;
    // A surface without a mesh is passed over. The scene's own surface returns at once, while the
    // active scene's is only remembered, so the own one wins even when it comes later in the list.
    for (const Ref<NavMeshSurface>& ref : m_surfaces) {
        NavMeshSurface* surface = ref.get();
        if (!surface || !surface->navMesh()) continue;
        if (surface->object().scene() == scene) return surface;
        if (surface->object().scene() == m_runtime.activeScene()) fallback = surface;
    }
    return fallback;
}

std::optional<NavMeshHit> NavigationSystem::SamplePosition(const glm::vec3& point,
                                                           float maxDistance) const {
    NavMeshSurface* surface = SurfaceFor(m_runtime.activeScene());
    if (!surface) return std::nullopt;
    // navMesh() cannot be null here, since SurfaceFor skips surfaces without one.
    return surface->navMesh()->SamplePosition(point, maxDistance);
}

void NavigationSystem::AddSurface(NavMeshSurface& surface) {
    m_surfaces.emplace_back(surface);
}

void NavigationSystem::RemoveSurface(NavMeshSurface& surface) {
    DetachAgents(surface);
    std::erase(m_surfaces, Ref<NavMeshSurface>(surface));
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    m_agents.emplace_back(agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    std::erase(m_agents, Ref<NavMeshAgent>(agent));
}

void NavigationSystem::DetachAgents(const NavMeshSurface& surface) {
    for (const Ref<NavMeshAgent>& ref : m_agents) {
        if (NavMeshAgent* agent = ref.get(); agent && agent->surface() == &surface) agent->Detach();
    }
}

bool NavigationSystem::JoinWaitingAgents() {
    bool grew = false;
    for (const Ref<NavMeshAgent>& ref : m_agents) {
        NavMeshAgent* agent = ref.get();
        // Join stands on the left of the || so that it runs for each waiting agent; the other way
        // round, the first growth would short-circuit the rest.
        if (agent && !agent->surface()) grew = agent->Join() || grew;
    }
    return grew;
}

void NavigationSystem::Step() {
    // Pruning comes first because the crowd loop below dereferences surface references without a
    // check.
    std::erase_if(m_agents, [](const Ref<NavMeshAgent>& agent) { return !agent; });
    std::erase_if(m_surfaces, [](const Ref<NavMeshSurface>& surface) { return !surface; });
    // Growing a crowd takes its seated agents off it. If a crowd of 32 grows to 64, the second
    // pass lets the detached agents rejoin within this step instead of sitting it out.
    if (JoinWaitingAgents()) JoinWaitingAgents();
    auto seconds = static_cast<float>(m_runtime.time().deltaTime());
    // Agents have joined by now even when game time stands still; only movement is skipped.
    if (seconds <= 0.0f) return;
    // Three separate loops: requests go out before any crowd moves, and the crowds have moved
    // before an agent follows.
    for (const Ref<NavMeshAgent>& ref : m_agents) {
        if (NavMeshAgent* agent = ref.get(); agent && agent->surface()) agent->SendRequests();
    }
    for (const Ref<NavMeshSurface>& ref : m_surfaces) {
        if (NavCrowd* crowd = ref->crowd()) crowd->Step(seconds);
    }
    for (const Ref<NavMeshAgent>& ref : m_agents) {
        if (NavMeshAgent* agent = ref.get(); agent && agent->surface()) agent->FollowCrowd(seconds);
    }
}

void NavigationSystem::DrawDebugView(DebugDraw& draw) const {
    const glm::vec3 meshLift(0.0f, kNavMeshLift, 0.0f);
    for (const Ref<NavMeshSurface>& ref : m_surfaces) {
        // Drawing happens outside Step, so a reference may have died since the last pruning.
        const NavMesh* mesh = ref ? ref->navMesh() : nullptr;
        if (!mesh) continue;
        for (const NavMesh::Edge& edge : mesh->PolygonEdges())
            draw.AddLine(edge.from + meshLift, edge.to + meshLift, kNavMeshColour);
    }
    const glm::vec3 pathLift(0.0f, kAgentPathLift, 0.0f);
    for (const Ref<NavMeshAgent>& ref : m_agents) {
        const NavMeshAgent* agent = ref.get();
        if (!agent) continue;
        std::vector<glm::vec3> corners = agent->pathCorners();
        // Starts at the second corner: three corners give two lines, and none or one gives
        // nothing.
        for (size_t i = 1; i < corners.size(); ++i)
            draw.AddLine(corners[i - 1] + pathLift, corners[i] + pathLift, kAgentPathColour);
    }
}

}  // namespace engine
