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

// A character of the character-selection screen: what it shows and how it is unlocked.
struct PlayerAttributes {
    std::string PlayerName;
    // Model shown while this entry is selected.
    engine::Ref<engine::Object> PlayerObject;
    // Text to display when this Player is locked.
    std::string PlayerInfo;
    // Drawn as fill bars (fill = value / 100) [each 0 … 100].
    std::vector<int32_t> Attributes;
    ItemPurchaseTypes PurchaseType = ItemPurchaseTypes::None;
    // Price of player in coins; applies to VirtualItem.
    int32_t VirtualItemPrice = 0;
    // Level that must have been reached; applies to LevelBased.
    int32_t LevelRequired = 0;

    const std::string& GetPlayerName() const { return PlayerName; }
    bool LevelBasedUnlock() const { return PurchaseType == ItemPurchaseTypes::LevelBased; }
    bool VirtualItemBasedUnlock() const { return PurchaseType == ItemPurchaseTypes::VirtualItem; }

    // The unlock rule for the entry at `index` of the character list: free, reached level, or
    // the saved PlayersData flag (an index the save does not hold counts as locked).
    bool IsUnlocked(size_t index, const SaveData& save) const;

    static void Reflect(engine::TypeBuilder<PlayerAttributes>& type);
};

}  // namespace tessel
