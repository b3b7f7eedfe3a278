#pragma once

#include "fps/weapons/IDamagable.h"

namespace game {

// Something the game can hurt: the player's health and the NPCs' health. It is the weapons
// kit's damage interface, so a hit-scan shot reaches the game's components without the kit
// knowing them; enemies call GetDamage(amount) on the player the same way.
class IDamagable : public fps::IDamagable {
protected:
    ~IDamagable() = default;
};

}  // namespace game
