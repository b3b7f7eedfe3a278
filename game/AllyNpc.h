#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/AssetRef.h"
#include "game/IInteractable.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class NavMeshAgent;
class Object;
}  // namespace engine

namespace game {

// A friendly character that follows a target (usually the player) on the navigation mesh, on
// its root beside a NavMeshAgent, Animator and AudioSource. It never changes state by itself:
// the level's events call SetTarget, SetStateToMoving, SetStateToIdle and UpdateStoppingDistance.
class AllyNpc : public engine::Component, public IInteractable {
public:
    ENGINE_MEMBER_ENUM(AIState, int32_t, None = 0, Idle = 1, Moving = 2);
    ENGINE_MEMBER_ENUM(AnimationState, int32_t, Idle = 0, Moving = 1);

    engine::EventList OnInteracted;
    engine::AssetRef<engine::AudioClip> interactionSound;
    AIState aiState = AIState::None;
    float stoppingDistance = 3.0f;  // [m] kept from the target
    engine::Ref<engine::Object> targetTransform;

    // Raises OnInteracted, then plays interactionSound once, if set.
    void Interact() override;
    void SetStateToIdle() { aiState = AIState::Idle; }
    void SetStateToMoving() { aiState = AIState::Moving; }
    void SetTarget(engine::Ref<engine::Object> target) { targetTransform = target; }
    void UpdateStoppingDistance(float newStoppingDistance);

    static void Reflect(engine::TypeBuilder<AllyNpc>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void Follow(const engine::Object& target);
    void SetAnimation(AnimationState state);

    engine::Ref<engine::NavMeshAgent> m_agent;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::AudioSource> m_audioSource;
};

}  // namespace game
