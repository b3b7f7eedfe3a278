#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/Reflect.h"
#include "game/NpcRandom.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Object;
}  // namespace engine

namespace fps {
class FieldOfView;
}

namespace game {

class PlayerHealthManager;
class playercontroller;

// An enemy's brain, on the enemy's root beside its NavMeshAgent, Animator and FieldOfView. Each
// frame it wanders between waypoints until the field of view (or a hit) spots the player, then
// chases and attacks within stoppingDistance. The attack animation's clip event deals the damage
// through ApplyDamageToPlayer. The spawner hands it its waypoints before it starts.
class NpcBehaviour : public engine::Component {
public:
    ENGINE_MEMBER_ENUM(AIState, int32_t, Idle = 0, Wandering = 1, Chasing = 2, Attacking = 3);
    using AnimationState = AIState;

    AIState aiState = AIState::Idle;
    // [m] arrival radius at a waypoint and attack range; the agent stops at 0.9 of it.
    float stoppingDistance = 2.0f;
    // Shared with the spawner's spawn points; empty: the enemy stands where it is until spotted.
    std::vector<engine::Ref<engine::Object>> waypointsArray;
    float waitBeforeMovingToNextPoint = 2.0f;  // [seconds, game time]
    engine::Ref<engine::Object> currentWayPoint;
    float counter = 0.0f;  // [seconds] idled at the current waypoint
    bool targetSpotted = false;
    engine::Ref<engine::Object> targetTransform;

    // Hurts the player's controller by 10 × amount and its health by amount; nothing without
    // a player.
    void ApplyDamageToPlayer(float amount);
    void SetTargetSpotted(bool state) { targetSpotted = state; }

    static void Reflect(engine::TypeBuilder<NpcBehaviour>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void Wander();
    void Chase();
    void Attack();
    void LookAtTarget();
    void CheckAiState();
    void UpdateAnimationState(AnimationState state);
    void PickWayPoint();
    bool HasTarget();
    void SetDestination(const glm::vec3& target);
    float DistanceTo(const engine::Object& other) const;

    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::NavMeshAgent> m_agent;
    engine::Ref<fps::FieldOfView> m_fov;
    engine::Ref<PlayerHealthManager> m_playerHealthManager;
    engine::Ref<playercontroller> m_playerController;
    std::mt19937 m_random = MakeNpcRandom();
};

}  // namespace game
