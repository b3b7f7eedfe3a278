/*
 * Holds the player's health between damage and healing and mirrors each change to the bar; the hit
 * that empties it runs the death event and then reports the loss.
 */
#include "game/PlayerHealthManager.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "kit/game/GameManager.h"

namespace game {

void PlayerHealthManager::Start() {
    alive = true;
    health = maxHealth;
    ShowHealth();
}

void PlayerHealthManager::GetDamage(float amount) {
    if (!alive) return;
    health -= amount;
    ShowHealth();
    if (health > 0.0f) return;
    // Cleared before the event runs, so damage dealt by one of its handlers is ignored and the
    // loss is reported once.
    alive = false;
    OnDie.Invoke();
    tessel::GameManager::Instance().GameLoose(0);
}

void PlayerHealthManager::AddHealth(float amount) {
    health = std::min(health + amount, maxHealth);
    ShowHealth();
}

void PlayerHealthManager::ShowHealth() {
    // Health of -20 out of 100 shows an empty bar, and so does a maxHealth of 0 or less, which
    // also avoids dividing by zero.
    if (engine::Image* bar = healthBar.get())
        bar->SetFillAmount(maxHealth > 0.0f ? std::max(0.0f, health / maxHealth) : 0.0f);
}

void PlayerHealthManager::Reflect(engine::TypeBuilder<PlayerHealthManager>& type) {
    type.Name("PlayerHealthManager")
        .Field("maxHealth", &PlayerHealthManager::maxHealth)
        .Field("OnDie", &PlayerHealthManager::OnDie)
        .Field("healthBar", &PlayerHealthManager::healthBar)
        .Method("GetDamage", &PlayerHealthManager::GetDamage, "amount")
        .Method("AddHealth", &PlayerHealthManager::AddHealth, "amount");
}

}  // namespace game
