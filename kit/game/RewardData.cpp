#include "kit/game/RewardData.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

std::optional<int32_t> RewardData::AmountFor(float percentage) const {
    // Tiers may share a bound; the later one that applies wins.
    std::optional<int32_t> amount;
    for (const RewardInfo& tier : RewardConditions) {
        if (tier.AppliesTo(percentage)) amount = tier.RewardAmount;
    }
    return amount;
}

void RewardData::Reflect(engine::TypeBuilder<RewardData>& type) {
    type.Name("RewardData")
        .Field("RewardType", &RewardData::RewardType)
        .Field("RewardConditions", &RewardData::RewardConditions);
}

}  // namespace tessel
