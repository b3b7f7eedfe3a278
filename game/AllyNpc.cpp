/*
 * Runs an ally from aiState: Update reads it every frame and either leaves everything alone,
 * idles, or walks towards targetTransform through Follow. Start looks up the agent, animator and
 * audio source on the same object, and each use tests them, so an ally lacking one keeps the rest
 * of its behaviour. The stopping distance lives both here and in the agent, and Start and
 * UpdateStoppingDistance keep the two equal.
 */
#include "game/AllyNpc.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void AllyNpc::Start() {
    m_agent = object().GetComponent<engine::NavMeshAgent>();
    m_animator = object().GetComponent<engine::Animator>();
    m_audioSource = object().GetComponent<engine::AudioSource>();
    // The full distance: an ally stops where the designer said, not short of it.
    if (engine::NavMeshAgent* agent = m_agent.get()) agent->stoppingDistance = stoppingDistance;
}

// Idle leaves the agent alone: it finishes the walk to the last destination it was given.
void AllyNpc::Update() {
    switch (aiState) {
        // Touches neither agent nor animator, so the last animation flags stay as they were.
        case AIState::None:
            return;
        case AIState::Idle:
            SetAnimation(AnimationState::Idle);
            return;
        case AIState::Moving:
            if (const engine::Object* target = targetTransform.get())
                Follow(*target);
            else
                SetAnimation(AnimationState::Idle);
            return;
    }
}

void AllyNpc::Follow(const engine::Object& target) {
    const glm::vec3 goal = target.transform().position();
    // Within range no new destination is given. With stoppingDistance 3, a target 2.5 away means
    // idle and one 3.5 away means walking.
    if (glm::distance(transform().position(), goal) <= stoppingDistance) {
        SetAnimation(AnimationState::Idle);
        return;
    }
    SetAnimation(AnimationState::Moving);
    // Set again every frame out of range, so the walk follows a target that moves.
    if (engine::NavMeshAgent* agent = m_agent.get(); agent && agent->enabled())
        agent->SetDestination(goal);
}

void AllyNpc::SetAnimation(AnimationState state) {
    engine::Animator* animator = m_animator.get();
    if (!animator) return;
    // Both flags are written on every call, so exactly one of them is true afterwards.
    animator->SetBool("Idle", state == AnimationState::Idle);
    animator->SetBool("Moving", state == AnimationState::Moving);
}

void AllyNpc::Interact() {
    OnInteracted.Invoke();
    engine::AudioSource* source = m_audioSource.get();
    if (source && !interactionSound.empty()) source->PlayOneShot(interactionSound);
}

void AllyNpc::UpdateStoppingDistance(float newStoppingDistance) {
    stoppingDistance = newStoppingDistance;
    // Before Start there is no agent yet: the field alone changes, and Start hands it on.
    if (engine::NavMeshAgent* agent = m_agent.get()) agent->stoppingDistance = newStoppingDistance;
}

void AllyNpc::Reflect(engine::TypeBuilder<AllyNpc>& type) {
    type.Name("AllyNpc")
        .Field("OnInteracted", &AllyNpc::OnInteracted)
        .Field("interactionSound", &AllyNpc::interactionSound)
        .Field("aiState", &AllyNpc::aiState)
        .Field("stoppingDistance", &AllyNpc::stoppingDistance)
        .Field("targetTransform", &AllyNpc::targetTransform)
        .Method("Interact", &AllyNpc::Interact)
        .Method("SetStateToIdle", &AllyNpc::SetStateToIdle)
        .Method("SetStateToMoving", &AllyNpc::SetStateToMoving)
        .Method("SetTarget", &AllyNpc::SetTarget, "targetTransform")
        .Method("UpdateStoppingDistance", &AllyNpc::UpdateStoppingDistance, "newStoppingDistance");
}

}  // namespace game
