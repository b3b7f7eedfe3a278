#include "kit/game/RewardData.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

std::optional<int32_t> RewardData::AmountFor(float percentage) const {
    for (const RewardInfo& tier : RewardConditions) {
        if (tier.AppliesTo(percentage)) return tier.RewardAmount;
    }
    return std::nullopt;
}

void RewardData::Reflect(engine::TypeBuilder<RewardData>& type) {
    type.Name("RewardData")
        .Field("RewardType", &RewardData::RewardType)
        .Field("RewardConditions", &RewardData::RewardConditions);
}

}  // namespace tessel
