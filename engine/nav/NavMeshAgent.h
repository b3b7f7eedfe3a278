#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavCrowd.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class NavMeshSurface;

// Walks its object over the scene's navigation mesh, in the scene's crowd so agents steer around
// each other. While enabled it is in the crowd (it joins in the next navigation step, placed on
// the mesh nearest its feet); disabling takes it out and drops its destination. After each step
// it moves its transform to the crowd's position (feet + baseOffset) and, with updateRotation,
// turns it toward the way it walks. Fields may change at any time; the next step applies them.
class NavMeshAgent : public Component {
public:
    static void Reflect(TypeBuilder<NavMeshAgent>& type);

    float speed = 3.5f;             // [m/s] top speed
    float angularSpeed = 120.0f;    // [degrees/s] turning toward the direction of travel
    float acceleration = 8.0f;      // [m/s²] also how hard it brakes
    float stoppingDistance = 0.0f;  // [m] stops once the path left is this short
    float radius = 0.5f;            // [m] kept from other agents
    float height = 2.0f;            // [m]
    float baseOffset = 0.0f;        // [m] the object's origin above the agent's feet
    bool updateRotation = true;
    // Holds the agent where it is, keeping its destination; clearing it walks on.
    bool isStopped = false;
    // [world point] where it sets out for as it starts (a patrol's first post, a fixture's walk);
    // none: it stands until SetDestination.
    std::optional<glm::vec3> startDestination;

    // Walks to the point of the mesh nearest `target`. False when the agent is on a mesh and no
    // point of it is near `target`. A target within 10 cm of the current one changes nothing
    // (unless the agent has been pushed well away from it since it arrived), so calling this
    // every frame toward a moving target does not restart the search each frame.
    bool SetDestination(const glm::vec3& target);
    // Drops the destination; the agent brakes to a stop.
    void ResetPath();
    // Moves the agent (and its object) to the mesh nearest `position` at once, dropping its
    // destination. False, leaving everything as it was, when no mesh is near `position`.
    bool Warp(const glm::vec3& position);

    glm::vec3 destination() const { return m_destination; }
    bool hasDestination() const { return m_hasDestination; }
    // A path is being searched, or the agent has yet to join its crowd.
    bool pathPending() const;
    // Following a path, or arrived at the end of one (until ResetPath or a new destination).
    bool hasPath() const;
    // [m] of path left; infinity while the path is not known yet; 0 without a destination.
    float remainingDistance() const;
    glm::vec3 velocity() const { return m_state.velocity; }
    // The corners of the path left, from the agent's feet to its end; empty without one.
    std::vector<glm::vec3> pathCorners() const;
    bool isOnNavMesh() const { return m_index >= 0; }

    // --- for the NavigationSystem --------------------------------------------------------------
    const NavMeshSurface* surface() const;
    // Enters the crowd of the scene's surface; true when the crowd had to grow for it.
    bool Join();
    // Passes changed fields and a new destination to the crowd.
    void SendRequests();
    void FollowCrowd(float seconds);
    // Forgets the crowd, which is going away or growing; the destination is kept.
    void Detach();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    NavAgentParams Params() const;
    NavCrowd* crowd() const;
    glm::vec3 feet() const;
    void Turn(float seconds);

    Ref<NavMeshSurface> m_surface;
    int m_index = -1;
    NavAgentParams m_sentParams;
    NavAgentState m_state;
    glm::vec3 m_destination{0.0f};
    bool m_hasDestination = false;
    bool m_destinationSent = false;
    bool m_arrived = false;
    bool m_warnedOffMesh = false;
};

}  // namespace engine
