/*
 * Answers whether a weapon is open by passing its own purchase settings and the save to the shared
 * unlock rule, and registers its fields with reflection.
 */
#include "kit/game/WeaponAttributes.h"

#include "engine/reflect/TypeBuilder.h"
#include "kit/game/UnlockRule.h"
#include "kit/save/SaveData.h"

namespace tessel {

// The index must be the weapon's position in WeaponsData. With LevelRequired 5, a saved level of 4
// is locked and 5 is open.
bool WeaponAttributes::IsUnlocked(size_t index, const SaveData& save) const {
    return IsUnlockedByRule(PurchaseType, LevelRequired, save.Level, save.WeaponsData, index);
}

void WeaponAttributes::Reflect(engine::TypeBuilder<WeaponAttributes>& type) {
    type.Name("WeaponAttributes")
        .Field("weaponName", &WeaponAttributes::weaponName)
        .Field("weaponObject", &WeaponAttributes::weaponObject)
        .Field("WeaponInfo", &WeaponAttributes::WeaponInfo)
        .Field("Attributes", &WeaponAttributes::Attributes)
        .Field("PurchaseType", &WeaponAttributes::PurchaseType)
        .Field("VirtualItemPrice", &WeaponAttributes::VirtualItemPrice)
        .Field("LevelRequired", &WeaponAttributes::LevelRequired);
}

}  // namespace tessel
