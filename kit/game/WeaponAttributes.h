#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "kit/game/GameEnums.h"

namespace tessel {

class SaveData;

// A weapon of the weapon-selection screen; the same shape as PlayerAttributes, with the first
// two fields spelled in lower case as content names them.
struct WeaponAttributes {
    std::string weaponName;
    engine::Ref<engine::Object> weaponObject;
    // Text to display when this Weapon is locked.
    std::string WeaponInfo;
    // [each 0 … 100]
    std::vector<int32_t> Attributes;
    ItemPurchaseTypes PurchaseType = ItemPurchaseTypes::None;
    // Price of Weapon in coins; applies to VirtualItem.
    int32_t VirtualItemPrice = 0;
    // Applies to LevelBased.
    int32_t LevelRequired = 0;

    const std::string& GetWeaponName() const { return weaponName; }
    bool LevelBasedUnlock() const { return PurchaseType == ItemPurchaseTypes::LevelBased; }
    bool VirtualItemBasedUnlock() const { return PurchaseType == ItemPurchaseTypes::VirtualItem; }

    // The unlock rule against the saved WeaponsData flags (see PlayerAttributes::IsUnlocked).
    bool IsUnlocked(size_t index, const SaveData& save) const;

    static void Reflect(engine::TypeBuilder<WeaponAttributes>& type);
};

}  // namespace tessel
