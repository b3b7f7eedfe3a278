/*
 * Registers a selectable character's authored fields and decides whether it is unlocked by
 * combining them with the saved progress.
 */
#include "kit/game/PlayerAttributes.h"

#include "engine/reflect/TypeBuilder.h"
#include "kit/game/UnlockRule.h"
#include "kit/save/SaveData.h"

namespace tessel {

// Passes the saved level and the per-character flags to the shared rule. VirtualItemPrice is not
// passed, so the price alone has no say in the result.
bool PlayerAttributes::IsUnlocked(size_t index, const SaveData& save) const {
    return IsUnlockedByRule(PurchaseType, LevelRequired, save.Level, save.PlayersData, index);
}

void PlayerAttributes::Reflect(engine::TypeBuilder<PlayerAttributes>& type) {
    type.Name("PlayerAttributes")
        .Field("PlayerName", &PlayerAttributes::PlayerName)
        .Field("PlayerObject", &PlayerAttributes::PlayerObject)
        .Field("PlayerInfo", &PlayerAttributes::PlayerInfo)
        .Field("Attributes", &PlayerAttributes::Attributes)
        .Field("PurchaseType", &PlayerAttributes::PurchaseType)
        .Field("VirtualItemPrice", &PlayerAttributes::VirtualItemPrice)
        .Field("LevelRequired", &PlayerAttributes::LevelRequired);
}

}  // namespace tessel
