/*
 * Keeps one object walking in the crowd of its navigation surface. Join enters the crowd,
 * SendRequests passes on changed parameters and a waiting destination, and FollowCrowd copies the
 * crowd's state back to the transform, so the last two need a successful Join first. The link to
 * the crowd is the pair m_surface and m_index, read through crowd(), which gives null while the
 * agent is outside. The destination is kept apart from that link: it can be set before joining,
 * and an unreached one survives Detach and is sent again after the next Join.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

// [m] a new destination nearer than this to the current one is the same destination.
constexpr float kSameDestination = 0.1f;
// [m] the path left at which an agent without a stopping distance has arrived.
constexpr float kArrived = 0.05f;
// [m/s] slower than this an agent keeps its heading.
constexpr float kTurnSpeed = 0.1f;
// [m] farther than this past its stopping distance, an arrived agent sets out again.
constexpr float kPushedOff = 0.5f;
// [m] how far from the mesh a Warp may aim.
constexpr float kWarpReach = 4.0f;

// Height is left out, so a destination above the ground does not add to the distance: from (0, 5,
// 0) to (3, 0, 4) is 5 m.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& type) {
    type.Name("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("startDestination", &NavMeshAgent::startDestination)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
}

// Without a crowd the target is only stored, and SendRequests sends it after Join. When the crowd
// refuses the target, the return comes before any field changes, so an earlier destination stays
// recorded.
bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    bool same = m_hasDestination && glm::distance(target, m_destination) < kSameDestination;
    // An agent that arrived and was then pushed off by others walks back.
    bool pushedOff =
        m_arrived && remainingDistance() > std::max(stoppingDistance, 0.0f) + kPushedOff;
    // With a stoppingDistance of 2, an arrived agent counts as pushed off beyond 2.5 m, and the
    // same target is then sent again.
    if (same && !pushedOff) return true;
    if (NavCrowd* walking = crowd(); walking && !walking->SetDestination(m_index, target)) {
        Log::Warning("NavMeshAgent '{}': no navigation mesh near the destination ({}, {}, {})",
                     path(), target.x, target.y, target.z);
        return false;
    }
    m_destination = target;
    m_hasDestination = true;
    m_destinationSent = crowd() != nullptr;
    m_arrived = false;
    // m_state is still the copy from the last step; without this, remainingDistance would report
    // the old path until FollowCrowd reads the crowd again.
    m_state.pathPending = true;
    m_state.hasPath = false;
    return true;
}

void NavMeshAgent::ResetPath() {
    if (NavCrowd* walking = crowd()) walking->ResetDestination(m_index);
    m_hasDestination = false;
    m_arrived = false;
    m_state.pathPending = m_state.hasPath = false;
}

// Samples the mesh before touching any field, which is how a failed warp leaves everything as it
// was. An agent outside the crowd can warp too, using the scene's surface for the lookup.
bool NavMeshAgent::Warp(const glm::vec3& position) {
    const NavMeshSurface* ground =
        m_surface ? m_surface.get() : runtime().navigation().SurfaceFor(object().scene());
    auto hit = ground ? ground->navMesh()->SamplePosition(position, kWarpReach) : std::nullopt;
    if (!hit) return false;
    m_hasDestination = m_arrived = false;
    m_state = {.position = hit->position};
    if (NavCrowd* walking = crowd()) {
        // Re-adding is how Detour moves an agent; the slot just freed takes it.
        walking->RemoveAgent(m_index);
        m_index = walking->AddAgent(hit->position, Params());
        if (m_index < 0) Detach();
    }
    transform().SetPosition(hit->position + glm::vec3(0, baseOffset, 0));
    return true;
}

bool NavMeshAgent::pathPending() const {
    return m_hasDestination && !m_arrived && (!m_destinationSent || m_state.pathPending);
}

bool NavMeshAgent::hasPath() const {
    return m_hasDestination && (m_arrived || m_state.hasPath);
}

float NavMeshAgent::remainingDistance() const {
    if (!m_hasDestination) return 0.0f;
    // Arrival cleared the crowd's target, so the distance is measured here. It grows as others
    // push the agent, which SetDestination relies on.
    if (m_arrived) return FlatDistance(m_state.position, m_destination);
    if (!m_state.hasPath) return std::numeric_limits<float>::infinity();
    return m_state.remainingDistance;
}

std::vector<glm::vec3> NavMeshAgent::pathCorners() const {
    NavCrowd* walking = crowd();
    return walking ? walking->PathCorners(m_index) : std::vector<glm::vec3>{};
}

const NavMeshSurface* NavMeshAgent::surface() const {
    return m_surface.get();
}

bool NavMeshAgent::Join() {
    NavMeshSurface* ground = runtime().navigation().SurfaceFor(object().scene());
    if (!ground || !ground->crowd()) return false;
    bool grew = false;
    int index = ground->crowd()->AddAgent(feet(), Params());
    // Only a full crowd is worth growing; a refusal with slots to spare is not about capacity.
    if (index < 0 && ground->crowd()->agentCount() == ground->crowd()->capacity()) {
        ground->GrowCrowd();
        grew = true;
        index = ground->crowd()->AddAgent(feet(), Params());
    }
    if (index < 0) {
        if (!std::exchange(m_warnedOffMesh, true))
            Log::Warning("NavMeshAgent '{}': not close enough to the navigation mesh to join it",
                         path());
        // The crowd may have grown even though this agent did not get in, and the caller has to
        // hear of it.
        return grew;
    }
    m_surface = ground;
    m_index = index;
    m_sentParams = Params();
    // A new crowd knows nothing of the destination, so SendRequests must pass it on again.
    m_destinationSent = false;
    m_state = ground->crowd()->State(index);
    return grew;
}

// Call only while crowd() is not null; it is dereferenced unchecked.
void NavMeshAgent::SendRequests() {
    NavCrowd& walking = *crowd();
    if (NavAgentParams params = Params(); !(params == m_sentParams)) {
        walking.SetParams(m_index, params);
        m_sentParams = params;
    }
    if (m_hasDestination && !m_destinationSent && !m_arrived) {
        // Set before the call, so a destination goes out once per joining; a refused one is
        // dropped rather than retried.
        m_destinationSent = true;
        if (!walking.SetDestination(m_index, m_destination)) {
            Log::Warning("NavMeshAgent '{}': no navigation mesh near the destination", path());
            m_hasDestination = false;
        }
    }
}

void NavMeshAgent::FollowCrowd(float seconds) {
    NavCrowd& walking = *crowd();
    m_state = walking.State(m_index);
    transform().SetPosition(m_state.position + glm::vec3(0, baseOffset, 0));
    if (m_hasDestination && !m_arrived && m_state.hasPath &&
        m_state.remainingDistance <= std::max(stoppingDistance, 0.0f) + kArrived) {
        // The crowd forgets the target but m_hasDestination stays, so hasPath goes on reporting
        // true for an arrived agent.
        walking.ResetDestination(m_index);
        m_arrived = true;
    }
    if (updateRotation) Turn(seconds);
}

void NavMeshAgent::Detach() {
    m_surface.Reset();
    m_index = -1;
    m_destinationSent = false;
    m_state.pathPending = m_state.hasPath = false;
}

void NavMeshAgent::Start() {
    if (startDestination) SetDestination(*startDestination);
}

void NavMeshAgent::OnEnable() {
    m_warnedOffMesh = false;
    runtime().navigation().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    // Must come before Detach, which clears the surface and index that crowd() and this call need.
    if (NavCrowd* walking = crowd()) walking->RemoveAgent(m_index);
    Detach();
    m_hasDestination = m_arrived = false;
    m_state = {};
    runtime().navigation().RemoveAgent(*this);
}

// Also used to brake: the top speed depends on the path left, so it changes as the agent nears its
// goal and SendRequests sends it anew.
NavAgentParams NavMeshAgent::Params() const {
    float braking = std::max(acceleration, 0.0f);
    float top = isStopped ? 0.0f : std::max(speed, 0.0f);
    // Slow enough to stop at the stopping distance rather than brake past it.
    if (m_hasDestination && !m_arrived && m_state.hasPath) {
        // From v² = 2·a·d: with acceleration 8 and 0.25 m of room the cap is √4 + 0.05 = 2.05 m/s.
        // The small addition keeps the cap above zero, so the agent still covers the last bit.
        float room = std::max(m_state.remainingDistance - stoppingDistance, 0.0f);
        top = std::min(top, std::sqrt(2.0f * braking * room) + kArrived);
    }
    return {.radius = radius, .height = height, .speed = top, .acceleration = braking};
}

NavCrowd* NavMeshAgent::crowd() const {
    NavMeshSurface* ground = m_surface.get();
    return ground && m_index >= 0 ? ground->crowd() : nullptr;
}

glm::vec3 NavMeshAgent::feet() const {
    return transform().position() - glm::vec3(0, baseOffset, 0);
}

void NavMeshAgent::Turn(float seconds) {
    glm::vec2 flat(m_state.velocity.x, m_state.velocity.z);
    if (glm::length(flat) < kTurnSpeed) return;
    // Heading zero faces +Z, so x comes first in atan2: moving along +X gives 90° about Y.
    glm::quat facing = glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0, 1, 0));
    glm::quat current = transform().rotation();
    float angle = glm::degrees(glm::angle(facing * glm::inverse(current)));
    // The angle may be measured the long way round; 350° one way is 10° the other.
    if (angle > 180.0f) angle = 360.0f - angle;
    float step = angularSpeed * seconds;
    // At 120°/s a step of 0.02 s turns 2.4°, so 90° to go gives a slerp fraction of 0.027. Testing
    // angle <= step first also avoids dividing by a zero angle.
    transform().SetRotation(angle <= step ? facing : glm::slerp(current, facing, step / angle));
}

}  // namespace engine
