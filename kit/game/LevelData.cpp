/*
 * Rates the time left in a level against its limit and registers the level's authored fields.
 */
#include "kit/game/LevelData.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

float LevelData::RemainingTimePercentage(float remainingSeconds) const {
    int32_t limit = GetTimeLimit();
    // Guards the division. With Minutes 1 and Seconds 30 the limit is 90, so 45 seconds left gives
    // 50 percent. The result is not clamped: 99 seconds left would give 110.
    if (limit <= 0) return 0.0f;
    return remainingSeconds / static_cast<float>(limit) * 100.0f;
}

void LevelData::Reflect(engine::TypeBuilder<LevelData>& type) {
    type.Name("LevelData")
        .Field("LevelName", &LevelData::LevelName)
        .Field("LevelObject", &LevelData::LevelObject)
        .Field("LevelBrief", &LevelData::LevelBrief)
        .Field("PrimaryPlayer", &LevelData::PrimaryPlayer)
        .Field("Items", &LevelData::Items)
        .Field("Objectives", &LevelData::Objectives)
        .Field("EnableTimer", &LevelData::EnableTimer)
        .Field("Minutes", &LevelData::Minutes)
        .Field("Seconds", &LevelData::Seconds)
        .Field("EnableRewards", &LevelData::EnableRewards)
        .Field("LevelRewards", &LevelData::LevelRewards);
}

}  // namespace tessel
