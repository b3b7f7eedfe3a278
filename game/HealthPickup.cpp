/*
 * Heals the player on use and then removes itself, finding the health component by a scene search
 * so that no reference has to be wired.
 */
#include "game/HealthPickup.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "game/PlayerHealthManager.h"

namespace game {

void HealthPickup::Interact() {
    auto* health = runtime().FindObjectOfType<PlayerHealthManager>();
    // Returning before Destroy keeps the pick-up in the scene when nothing was healed.
    if (!health) {
        engine::Log::Warning("{}: no PlayerHealthManager in the scene to heal", path());
        return;
    }
    health->AddHealth(healthAmount);
    runtime().Destroy(object());
}

void HealthPickup::Reflect(engine::TypeBuilder<HealthPickup>& type) {
    type.Name("HealthPickup")
        .Field("healthAmount", &HealthPickup::healthAmount)
        .Method("Interact", &HealthPickup::Interact);
}

}  // namespace game
