#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/signal/Signal.h"
#include "game/IDamagable.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
class Renderer;
}  // namespace engine

namespace game {

class NpcBehaviour;
class NpcGenerator;

// An enemy's hit points, on its root: shots (through IDamagable) lower them and make it spot the
// player. The lethal hit stops its movement and brain, hands the limbs to physics (or plays the
// death animation), tells the spawner to send a replacement, and removes the body at the first
// 5-second check at which no camera sees bodyMesh.
class NpcHealthManager : public engine::Component, public IDamagable {
public:
    static constexpr double kRemovalCheckSeconds = 5.0;  // [seconds, game time]

    bool enableRagdollOnDie = true;
    // Whose visibility delays the removal; null: removed at the first check.
    engine::Ref<engine::Renderer> bodyMesh;
    // Animator states; an empty hit reaction plays nothing.
    std::string hitReactionAnimationName;
    std::string deathAnimationName = "Death";
    float maxHealth = 100.0f;
    bool alive = true;
    float health = 100.0f;  // not clamped: a negative hit heals past maxHealth

    void GetDamage(float amount) override;
    // True: every Rigidbody of the enemy's active hierarchy is simulated and the colliders on
    // their objects (but the hit body) take part; false: kinematic, following the animation,
    // with those colliders off.
    void EnableRagdoll(bool enable);
    // Raised once per enemy, at its lethal hit, before the spawner hears of it (so the enemy is
    // still in the spawner's list).
    static engine::Signal<NpcHealthManager&>& OnNpcDied();

    static void Reflect(engine::TypeBuilder<NpcHealthManager>& type);

protected:
    void Start() override;

private:
    void Die();
    void PlayState(const std::string& state);
    engine::Routine RemoveWhenUnseen();

    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::NavMeshAgent> m_agent;
    engine::Ref<engine::Collider> m_collider;
    engine::Ref<NpcBehaviour> m_npcBehaviour;
    engine::Ref<NpcGenerator> m_npcGenerator;
};

}  // namespace game
