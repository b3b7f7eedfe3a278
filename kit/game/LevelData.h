#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "kit/game/ItemSpawner.h"
#include "kit/game/ObjectivesInfo.h"
#include "kit/game/PlayerSpawn.h"
#include "kit/game/RewardData.h"

namespace tessel {

// One level as authored on the game controller (and its survival level): content root,
// briefing, start character, items, objectives, time limit and rewards.
struct LevelData {
    std::string LevelName;
    // Hidden at scene start; shown for the level played, destroyed for every other one.
    engine::Ref<engine::Object> LevelObject;
    std::string LevelBrief;
    PlayerSpawn PrimaryPlayer;
    std::vector<ItemSpawner> Items;
    std::vector<ObjectivesInfo> Objectives;
    // When off, the level time is not counted down; the limit still rates the reward.
    bool EnableTimer = false;
    // [Authoring limit: 0 … 60]
    int32_t Minutes = 0;
    // [Authoring limit: 1 … 60]
    int32_t Seconds = 1;
    bool EnableRewards = false;
    std::vector<RewardData> LevelRewards;

    const std::string& GetLevelName() const { return LevelName; }
    bool IsTimerEnabled() const { return EnableTimer; }
    bool IsRewardsEnabled() const { return EnableRewards; }

    // Minutes × 60 + Seconds [seconds], whether or not the timer is enabled.
    int32_t GetTimeLimit() const { return Minutes * 60 + Seconds; }
    // remainingSeconds over the limit [percent]; 0 for a limit that is not positive.
    float RemainingTimePercentage(float remainingSeconds) const;

    static void Reflect(engine::TypeBuilder<LevelData>& type);
};

}  // namespace tessel
