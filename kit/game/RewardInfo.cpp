/*
 * Registers a reward tier's percentage range and amount by name, so that content can author them.
 */
#include "kit/game/RewardInfo.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

void RewardInfo::Reflect(engine::TypeBuilder<RewardInfo>& type) {
    type.Name("RewardInfo")
        .Field("MinMaxTime", &RewardInfo::MinMaxTime)
        .Field("RewardAmount", &RewardInfo::RewardAmount);
}

}  // namespace tessel
