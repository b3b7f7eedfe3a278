#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/seed/SeedCampaign.h"
#include "backend/seed/SeedPlatform.h"
#include "core/AdConfig.h"
#include "engine/reflect/Reflect.h"

namespace backend {

// One project of the seed: what Storage::SaveProject writes. The signature is the secret the
// game's settings hold and send with every request.
struct SeedProject {
    int32_t ProjectId = 0;
    std::string ProjectName;
    std::string Signature;
    std::vector<SeedPlatform> Platforms;
    std::vector<quillon::shared::AdConfig> AdConfigs;
    std::vector<SeedCampaign> Campaigns;

    static void Reflect(engine::TypeBuilder<SeedProject>& type);
};

}  // namespace backend
