/*
 * Tracks an enemy's hit points and carries its death through to removal. Damage enters through
 * GetDamage; the lethal hit clears alive, runs Die, raises the shared signal and informs the
 * spawner, in that order. Die switches off the agent, the hit collider and the brain, hands the
 * limbs to physics if asked to, and starts the routine that later destroys the object. Start has
 * to come first, since it resets the health and caches the components the rest relies on.
 */
#include "game/NpcHealthManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "game/NpcBehaviour.h"
#include "game/NpcGenerator.h"

namespace game {

void NpcHealthManager::Start() {
    alive = true;
    health = maxHealth;
    m_agent = object().GetComponent<engine::NavMeshAgent>();
    m_animator = object().GetComponent<engine::Animator>();
    m_collider = object().GetComponent<engine::Collider>();
    m_npcBehaviour = object().GetComponent<NpcBehaviour>();
    // Searched directly: the spawner's cached Instance may belong to a scene since unloaded.
    m_npcGenerator = runtime().FindObjectOfType<NpcGenerator>();
    if (!m_npcGenerator)
        engine::Log::Warning(
            "NpcHealthManager on {}: no NpcGenerator in the scene; its death "
            "brings no replacement",
            path());
    // m_collider must be cached before this call: EnableRagdoll leaves that collider alone, and
    // without it the hit body could be switched like a limb.
    if (enableRagdollOnDie) EnableRagdoll(false);
    if (engine::Collider* collider = m_collider.get()) collider->SetEnabled(true);
}

void NpcHealthManager::GetDamage(float amount) {
    // Further hits on a dead body end here, so the death sequence runs once.
    if (!alive) return;
    health -= amount;
    if (NpcBehaviour* brain = m_npcBehaviour.get()) brain->targetSpotted = true;
    if (health <= 0.0f) {
        // Cleared before Die and the signal, so a listener that deals damage again returns at the
        // check above instead of starting a second death.
        alive = false;
        Die();
        OnNpcDied().Raise(*this);
        // The object still exists at this point, because the removal routine waits before it
        // destroys anything; the spawner needs its reference and name.
        if (NpcGenerator* generator = m_npcGenerator.get()) generator->RemoveNpcFromList(object());
        return;
    }
    if (!hitReactionAnimationName.empty()) PlayState(hitReactionAnimationName);
}

void NpcHealthManager::Die() {
    PlayState(deathAnimationName);
    if (engine::NavMeshAgent* agent = m_agent.get()) agent->SetEnabled(false);
    if (engine::Collider* collider = m_collider.get()) collider->SetEnabled(false);
    if (NpcBehaviour* brain = m_npcBehaviour.get()) brain->SetEnabled(false);
    if (enableRagdollOnDie) {
        // The animator goes off before the bodies become dynamic; left running, it would keep
        // posing the limbs that physics is meant to move.
        if (engine::Animator* animator = m_animator.get()) animator->SetEnabled(false);
        EnableRagdoll(true);
    }
    StartRoutine(RemoveWhenUnseen());
}

// One signal, created on the first call, serves every enemy; the argument tells listeners which
// one died.
engine::Signal<NpcHealthManager&>& NpcHealthManager::OnNpcDied() {
    static engine::Signal<NpcHealthManager&> died;
    return died;
}

// Animated limbs keep their colliders off: the capsule is the hit body while alive, and limbs
// in the physics world would cost a crowd its frame for contacts nothing needs.
void NpcHealthManager::EnableRagdoll(bool enable) {
    for (engine::Rigidbody* body : object().GetComponentsInChildren<engine::Rigidbody>()) {
        // A kinematic body ignores forces and follows its transform, so the flag is the opposite
        // of enable.
        body->isKinematic = !enable;
        for (engine::Collider* limb : body->object().GetComponents<engine::Collider>())
            if (limb != m_collider.get()) limb->SetEnabled(enable);
    }
}

void NpcHealthManager::PlayState(const std::string& state) {
    if (engine::Animator* animator = m_animator.get()) animator->Play(state);
}

// A body in view stays, so the player never sees one vanish; it is checked again 5 s later.
engine::Routine NpcHealthManager::RemoveWhenUnseen() {
    for (;;) {
        // Waiting comes before the test, so even an unseen body stays for one full period. A body
        // in view at 5 s that leaves it at 7 s is removed at 10 s.
        co_await engine::Wait(kRemovalCheckSeconds);
        const engine::Renderer* body = bodyMesh.get();
        if (!body || !body->isVisible()) break;
    }
    runtime().Destroy(object());
}

void NpcHealthManager::Reflect(engine::TypeBuilder<NpcHealthManager>& type) {
    type.Name("NpcHealthManager")
        .Field("enableRagdollOnDie", &NpcHealthManager::enableRagdollOnDie)
        .Field("bodyMesh", &NpcHealthManager::bodyMesh)
        .Field("hitReactionAnimationName", &NpcHealthManager::hitReactionAnimationName)
        .Field("deathAnimationName", &NpcHealthManager::deathAnimationName)
        .Field("maxHealth", &NpcHealthManager::maxHealth)
        .Method("GetDamage", &NpcHealthManager::GetDamage, "amount")
        .Method("EnableRagdoll", &NpcHealthManager::EnableRagdoll, "enable");
}

}  // namespace game
