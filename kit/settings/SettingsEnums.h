#pragma once

#include <cstdint>

#include "core/EnumTable.h"
#include "engine/reflect/Enum.h"

namespace tessel {

// Kinds of cross-promotion campaign, as the backend names them.
ENGINE_ENUM(CampaignType, int32_t, LocalCampaign = 0, BrandCampaign = 1, CategoryCampaign = 2,
            UniversalCampaign = 3);
// In PRODUCTION the game controller hides its frame-rate counter.
ENGINE_ENUM(Stage, int32_t, TESTING = 0, PRODUCTION = 1);
ENGINE_ENUM(BuildLocations, int32_t, REMOTE = 0, LOCAL = 1);
ENGINE_ENUM(BuildTypes, int32_t, AppBundle = 0, APK = 1);

}  // namespace tessel
