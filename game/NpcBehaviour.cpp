/*
 * Runs an enemy as a small state machine that is decided afresh each frame. Update picks
 * wandering, chasing or attacking from whether the target has been spotted and how far away it is;
 * that branch sets aiState and the agent's destination, and the state is then copied to the
 * animator's booleans. targetSpotted latches: a sighting or a hit sets it, and here only
 * SetTargetSpotted(false) clears it. Start has to run before the first update, with the waypoints
 * already in place, because it caches the sibling components and draws the first waypoint.
 */
#include "game/NpcBehaviour.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"
#include "fps/ai/FieldOfView.h"
#include "game/PlayerHealthManager.h"
#include "game/playercontroller.h"

namespace game {
namespace {

// The rotation whose forward (+Z) runs along `direction`; a zero direction looks nowhere new.
glm::quat LookRotation(const glm::vec3& direction) {
    // A zero direction has no heading to build a rotation from, so it yields the identity, which
    // faces world +Z.
    if (direction == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // A direction along Y is parallel to the usual up vector, and the cross product behind the
    // look-at would collapse to zero; world Z serves as up instead.
    const bool vertical = std::abs(direction.y) > 0.9999f;
    return glm::quatLookAtLH(direction, vertical ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
}

}  // namespace

void NpcBehaviour::Start() {
    if (engine::Object* player = runtime().FindWithTag("Player")) {
        targetTransform = player->ref();
        m_playerHealthManager = player->GetComponent<PlayerHealthManager>();
        m_playerController = player->GetComponent<playercontroller>();
    } else {
        engine::Log::Warning("NpcBehaviour on {}: no object tagged Player; it only wanders",
                             path());
    }
    m_animator = object().GetComponent<engine::Animator>();
    m_agent = object().GetComponent<engine::NavMeshAgent>();
    m_fov = object().GetComponent<fps::FieldOfView>();
    // With the default 2.0 the agent stops at 1.8, inside the 2.0 that Update and Wander test. If
    // it stopped right at the limit, it could come to rest just outside and never count as
    // arrived.
    if (engine::NavMeshAgent* agent = m_agent.get())
        agent->stoppingDistance = stoppingDistance * 0.9f;
    PickWayPoint();
}

void NpcBehaviour::Update() {
    // The field of view is read only until the first sighting, so losing sight of the player later
    // does not end the chase.
    if (!targetSpotted) {
        const fps::FieldOfView* fov = m_fov.get();
        targetSpotted = fov && fov->canSeeTarget;
    }
    // Without a player there is nobody to chase, so a spotted (shot) enemy keeps wandering.
    if (!targetSpotted || !HasTarget()) {
        Wander();
    } else if (DistanceTo(*targetTransform) <= stoppingDistance) {
        Attack();
    } else {
        Chase();
    }
    CheckAiState();
}

// An enemy without waypoints stands idle where it was placed until it spots the player.
void NpcBehaviour::Wander() {
    const engine::Object* point = currentWayPoint.get();
    if (!point) {
        aiState = AIState::Idle;
        return;
    }
    if (DistanceTo(*point) >= stoppingDistance) {
        aiState = AIState::Wandering;
        SetDestination(point->transform().position());
    } else if (counter >= waitBeforeMovingToNextPoint) {
        // The draw can return the waypoint the enemy already stands at. It then shows Wandering
        // for one frame and idles for another full wait, since counter restarts at 0.
        PickWayPoint();
        aiState = AIState::Wandering;
        if (const engine::Object* next = currentWayPoint.get())
            SetDestination(next->transform().position());
        counter = 0.0f;
    } else {
        aiState = AIState::Idle;
        counter += runtime().time().deltaTime();
    }
}

// Dereferences targetTransform unchecked, as Attack does: Update calls either one only after
// HasTarget has returned true in the same frame.
void NpcBehaviour::Chase() {
    aiState = AIState::Chasing;
    SetDestination(targetTransform->transform().position());
}

void NpcBehaviour::Attack() {
    aiState = AIState::Attacking;
    SetDestination(targetTransform->transform().position());
    // Update also attacks at a distance equal to stoppingDistance; at exactly that distance the
    // enemy attacks without turning.
    if (DistanceTo(*targetTransform) < stoppingDistance) LookAtTarget();
}

// Turns on all three axes, so the enemy also tilts toward a player above or below it.
void NpcBehaviour::LookAtTarget() {
    glm::vec3 direction = targetTransform->transform().position() - transform().position();
    // Normalizing a vector of almost no length would divide by nearly zero, so it becomes the zero
    // vector, which LookRotation handles.
    direction = glm::length(direction) > 0.00001f ? glm::normalize(direction) : glm::vec3(0.0f);
    // A frame of 0.02 s covers 0.2 of the remaining turn, which makes the turn ease out; from 0.1
    // s upward the cap makes it the whole turn, so slerp cannot overshoot.
    const float fraction = std::min(1.0f, static_cast<float>(runtime().time().deltaTime()) * 10.0f);
    transform().SetRotation(glm::slerp(transform().rotation(), LookRotation(direction), fraction));
}

void NpcBehaviour::CheckAiState() {
    switch (aiState) {
        case AIState::Idle:
        case AIState::Wandering:
        case AIState::Chasing:
        case AIState::Attacking:
            UpdateAnimationState(aiState);
            break;
    }
}

void NpcBehaviour::UpdateAnimationState(AnimationState state) {
    engine::Animator* animator = m_animator.get();
    if (!animator) return;
    // At most one of the three booleans is true. Idle has none of its own: it is the case where
    // all three are false.
    animator->SetBool("Wandering", state == AnimationState::Wandering);
    animator->SetBool("Chasing", state == AnimationState::Chasing);
    animator->SetBool("Attacking", state == AnimationState::Attacking);
}

// Range and state are not tested here, so the moment of the call decides whether a blow lands. An
// amount of 5 sends 50 to the controller and 5 to the health manager.
void NpcBehaviour::ApplyDamageToPlayer(float amount) {
    if (playercontroller* controller = m_playerController.get()) controller->Damage(amount * 10.0f);
    if (PlayerHealthManager* health = m_playerHealthManager.get()) health->GetDamage(amount);
}

void NpcBehaviour::PickWayPoint() {
    if (waypointsArray.empty()) {
        currentWayPoint = {};
        return;
    }
    // The bounds are inclusive, hence size - 1; for an empty array that would wrap to the largest
    // size_t, which the return above prevents.
    std::uniform_int_distribution<size_t> pick(0, waypointsArray.size() - 1);
    currentWayPoint = waypointsArray[pick(m_random)];
}

// The player object is destroyed when it dies (its controller leaves a dead body).
bool NpcBehaviour::HasTarget() {
    if (targetTransform) return true;
    // Without a live target the tag is searched again on each call, so a player object that
    // appears later is picked up.
    if (engine::Object* player = runtime().FindWithTag("Player")) targetTransform = player->ref();
    return static_cast<bool>(targetTransform);
}

void NpcBehaviour::SetDestination(const glm::vec3& target) {
    if (engine::NavMeshAgent* agent = m_agent.get(); agent && agent->enabled())
        agent->SetDestination(target);
}

// Straight-line distance including height, not the length of the walkable path.
float NpcBehaviour::DistanceTo(const engine::Object& other) const {
    return glm::distance(transform().position(), other.transform().position());
}

void NpcBehaviour::Reflect(engine::TypeBuilder<NpcBehaviour>& type) {
    type.Name("NpcBehaviour")
        .Field("aiState", &NpcBehaviour::aiState)
        .Field("stoppingDistance", &NpcBehaviour::stoppingDistance)
        .Field("waypointsArray", &NpcBehaviour::waypointsArray)
        .Field("waitBeforeMovingToNextPoint", &NpcBehaviour::waitBeforeMovingToNextPoint)
        .Method("ApplyDamageToPlayer", &NpcBehaviour::ApplyDamageToPlayer, "amount")
        .Method("SetTargetSpotted", &NpcBehaviour::SetTargetSpotted, "state");
}

}  // namespace game
