#include "kit/game/RewardInfo.h"

namespace tessel {

void RewardInfo::Reflect(engine::TypeBuilder<RewardInfo>& type) {
    type.Name("RewardInfo")
        .Field("MinMaxTime", &RewardInfo::MinMaxTime)
        .Field("RewardAmount", &RewardInfo::RewardAmount);
}

}  // namespace tessel
