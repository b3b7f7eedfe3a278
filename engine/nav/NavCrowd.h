#pragma once

#include <glm/glm.hpp>
#include <vector>

class dtCrowd;

namespace engine {

class NavMesh;

struct NavAgentParams {
    float radius = 0.5f;        // [m]
    float height = 2.0f;        // [m]
    float speed = 3.5f;         // [m/s] top speed; 0 holds the agent where it is
    float acceleration = 8.0f;  // [m/s²]

    bool operator==(const NavAgentParams&) const = default;
};

// Where a crowd agent is and what it is doing, after the last Step.
struct NavAgentState {
    glm::vec3 position{0.0f};  // on the mesh, at the agent's feet
    glm::vec3 velocity{0.0f};  // [m/s]
    bool pathPending = false;  // a path to the destination is still being searched
    bool hasPath = false;      // following a path to a destination
    bool pathPartial = false;  // the path ends short of the destination, which is unreachable
    // [m] along the path to its end: exact when the end is among the next few corners, else the
    // way through those corners plus the straight line on.
    float remainingDistance = 0.0f;
};

// One Detour crowd on one navigation mesh: the agents of a scene, moved together so they steer
// around each other. Owned by the scene's NavMeshSurface, stepped by the NavigationSystem.
// Agents are addressed by the index AddAgent returned until they are removed.
class NavCrowd {
public:
    NavCrowd(NavMesh& mesh, int capacity);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    int capacity() const { return m_capacity; }
    int agentCount() const { return m_count; }
    // The agent's index, or -1 when the crowd is full or `position` is not near the mesh.
    int AddAgent(const glm::vec3& position, const NavAgentParams& params);
    void RemoveAgent(int index);
    void SetParams(int index, const NavAgentParams& params);
    // False when no point of the mesh lies near `target`.
    bool SetDestination(int index, const glm::vec3& target);
    // Drops the destination; the agent brakes to a stop.
    void ResetDestination(int index);
    void Step(float seconds);
    NavAgentState State(int index) const;
    // The corners of the agent's path from its position to the end of its corridor; empty
    // while it has no path.
    std::vector<glm::vec3> PathCorners(int index) const;

private:
    NavMesh& m_mesh;
    dtCrowd* m_crowd;
    int m_capacity;
    int m_count = 0;
};

}  // namespace engine
