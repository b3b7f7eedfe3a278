#pragma once

#include "engine/reflect/Reflect.h"

namespace tessel {

// Saved state of one selectable weapon, in the order of the weapon list.
struct WeaponData {
    bool isUnlocked = false;

    WeaponData() = default;
    explicit WeaponData(bool unlocked) : isUnlocked(unlocked) {}
    friend bool operator==(const WeaponData&, const WeaponData&) = default;

    static void Reflect(engine::TypeBuilder<WeaponData>& type);
};

}  // namespace tessel
