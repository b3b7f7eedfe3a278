#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/game/GameEnums.h"

namespace tessel {

// The unlock rule shared by characters and weapons: free entries are open, level-based ones
// open once the saved level reaches LevelRequired, bought ones when their saved flag is set.
// `savedFlags` is the save's list for that kind (PlayersData or WeaponsData); an index the
// list does not hold is locked.
template <typename SavedEntry>
bool IsUnlockedByRule(ItemPurchaseTypes purchaseType, int32_t levelRequired, int32_t savedLevel,
                      const std::vector<SavedEntry>& savedFlags, size_t index) {
    switch (purchaseType) {
        case ItemPurchaseTypes::None:
            return true;
        case ItemPurchaseTypes::LevelBased:
            return savedLevel >= levelRequired;
        case ItemPurchaseTypes::VirtualItem:
            return index < savedFlags.size() && savedFlags[index].isUnlocked;
    }
    return false;
}

}  // namespace tessel
