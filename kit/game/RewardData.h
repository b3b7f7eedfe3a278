#pragma once

#include <optional>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "kit/game/GameEnums.h"
#include "kit/game/RewardInfo.h"

namespace tessel {

// A reward paid when a level is completed, in one currency, tiered by the time left.
struct RewardData {
    CurrencyTypes RewardType = CurrencyTypes::Coins;
    std::vector<RewardInfo> RewardConditions;

    // The amount of the last tier that applies to `percentage`; empty when none does.
    std::optional<int32_t> AmountFor(float percentage) const;

    static void Reflect(engine::TypeBuilder<RewardData>& type);
};

}  // namespace tessel
