#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/reflect/Reflect.h"
#include "game/IDamagable.h"

namespace engine {
class Image;
}

namespace game {

// The player's health, on the player object: the value that decides death. Enemies and hit-scan
// shots hurt it through IDamagable, health pick-ups heal it; it fills the health bar and, the
// first time health runs out, runs OnDie and reports the lost level to the game manager.
class PlayerHealthManager : public engine::Component, public IDamagable {
public:
    float maxHealth = 100.0f;
    float health = 100.0f;
    // True until health first drops to 0; death is final for the scene.
    bool alive = true;
    engine::EventList OnDie;
    // Its fill shows health / maxHealth; null: no bar.
    engine::Ref<engine::Image> healthBar;

    // Ignored once dead.
    void GetDamage(float amount) override;
    // Up to maxHealth, dead or alive.
    void AddHealth(float amount);

    static void Reflect(engine::TypeBuilder<PlayerHealthManager>& type);

protected:
    void Start() override;

private:
    void ShowHealth();
};

}  // namespace game
