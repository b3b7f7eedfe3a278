/*
 * Moves a group of agents over one navigation mesh by wrapping a Detour crowd. AddAgent claims a
 * slot and returns its index, SetDestination snaps a target to the mesh and requests a path, and
 * Step advances the agents; State and PathCorners then read Detour's agent records. The crowd
 * points into the mesh and borrows its query object, so the mesh must outlive it.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshDetour.h"

namespace engine {
namespace {

// [m] sizes the crowd's proximity grid and how far from the mesh an agent may be placed.
constexpr float kMaxAgentRadius = 2.0f;

dtCrowdAgentParams DetourParams(const NavAgentParams& params) {
    dtCrowdAgentParams detour{};
    detour.radius = params.radius;
    detour.height = params.height;
    detour.maxAcceleration = params.acceleration;
    detour.maxSpeed = params.speed;
    // Others within 8 radii (4 m for a 0.5 m agent, over a second at walking pace) are steered
    // around; the neighbour search is the part of a frame that grows with the crowd's density.
    detour.collisionQueryRange = params.radius * 8.0f;
    detour.pathOptimizationRange = params.radius * 30.0f;
    detour.separationWeight = 2.0f;
    detour.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Selects avoidance slot 0, the one the constructor tunes; the two must stay the same.
    detour.obstacleAvoidanceType = 0;
    return detour;
}

glm::vec3 Vec(const float* v) {
    return {v[0], v[1], v[2]};
}

// Adds the legs through the corners Detour has in view, then a straight line to the target unless
// the last corner is the path's end. Legs of 3 m and 4 m with the target 5 m further on give 12 m,
// or 7 m when the end is in view. Without corners it is the straight distance from the agent.
float RemainingDistance(const dtCrowdAgent& agent) {
    glm::vec3 at = Vec(agent.npos);
    float total = 0.0f;
    for (int i = 0; i < agent.ncorners; ++i) {
        glm::vec3 corner = Vec(&agent.cornerVerts[i * 3]);
        total += glm::distance(at, corner);
        at = corner;
    }
    bool endInView =
        agent.ncorners > 0 && (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (!endInView) total += glm::distance(at, Vec(agent.corridor.getTarget()));
    return total;
}

}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, int capacity)
    : m_mesh(mesh), m_crowd(dtAllocCrowd()), m_capacity(capacity) {
    m_crowd->init(capacity, kMaxAgentRadius, &mesh.detour());
    // Medium quality: good enough steering for a few hundred agents at a frame's budget.
    dtObstacleAvoidanceParams avoidance = *m_crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    m_crowd->setObstacleAvoidanceParams(0, &avoidance);
}

NavCrowd::~NavCrowd() {
    dtFreeCrowd(m_crowd);
}

int NavCrowd::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    dtCrowdAgentParams detour = DetourParams(params);
    int index = m_crowd->addAgent(&position.x, &detour);
    if (index < 0) return -1;
    // Detour takes a slot even when it finds no mesh near the position and only marks the agent
    // invalid, so the slot must be given back or it would use up capacity.
    if (m_crowd->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
        m_crowd->removeAgent(index);
        return -1;
    }
    ++m_count;
    return index;
}

// `index` must belong to a live agent, since the count drops on every call.
void NavCrowd::RemoveAgent(int index) {
    m_crowd->removeAgent(index);
    --m_count;
}

void NavCrowd::SetParams(int index, const NavAgentParams& params) {
    dtCrowdAgentParams detour = DetourParams(params);
    m_crowd->updateAgentParameters(index, &detour);
}

bool NavCrowd::SetDestination(int index, const glm::vec3& target) {
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    // Searches with filter 0, which the agents also use because DetourParams leaves their filter
    // type at zero, so the target lies on a polygon they may cross. A miss returns before the
    // request and leaves an earlier destination in force.
    m_mesh.query().findNearestPoly(&target.x, kPlacementHalfExtents, m_crowd->getFilter(0), &ref,
                                   &nearest.x);
    if (!ref) return false;
    return m_crowd->requestMoveTarget(index, ref, &nearest.x);
}

void NavCrowd::ResetDestination(int index) {
    m_crowd->resetMoveTarget(index);
}

void NavCrowd::Step(float seconds) {
    m_crowd->update(seconds, nullptr);
}

NavAgentState NavCrowd::State(int index) const {
    const dtCrowdAgent& agent = *m_crowd->getAgent(index);
    NavAgentState state;
    state.position = Vec(agent.npos);
    state.velocity = Vec(agent.vel);
    switch (agent.targetState) {
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            state.pathPending = true;
            break;
        case DT_CROWDAGENT_TARGET_VALID:
            state.hasPath = true;
            state.pathPartial = agent.partial;
            state.remainingDistance = RemainingDistance(agent);
            break;
        default:
            break;
    }
    return state;
}

std::vector<glm::vec3> NavCrowd::PathCorners(int index) const {
    const dtCrowdAgent& agent = *m_crowd->getAgent(index);
    const dtPathCorridor& corridor = agent.corridor;
    if (agent.targetState != DT_CROWDAGENT_TARGET_VALID || corridor.getPathCount() == 0) return {};
    // Detour writes raw floats through a pointer, so the buffer gets its full size first and is
    // cut to the real count afterwards.
    std::vector<glm::vec3> corners(kMaxPathPolys);
    int count = 0;
    m_mesh.query().findStraightPath(agent.npos, corridor.getTarget(), corridor.getPath(),
                                    corridor.getPathCount(), &corners[0].x, nullptr, nullptr,
                                    &count, kMaxPathPolys);
    corners.resize(count);
    return corners;
}

}  // namespace engine
