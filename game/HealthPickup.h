#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "game/IInteractable.h"

namespace game {

// A first-aid kit: using it heals the player's PlayerHealthManager by healthAmount (up to full
// health) and removes the pick-up at once.
class HealthPickup : public engine::Component, public IInteractable {
public:
    float healthAmount = 25.0f;

    void Interact() override;

    static void Reflect(engine::TypeBuilder<HealthPickup>& type);
};

}  // namespace game
