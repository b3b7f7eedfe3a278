#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"

namespace quillon::shared {

// One cross-promotion campaign; ProjectId identifies it. VideoURL becomes a local file path once
// the video is cached.
struct CampaignData {
    int32_t ProjectId = 0;
    std::string ProjectName;
    std::string DownloadURL;
    std::string VideoURL;

    static void Reflect(engine::TypeBuilder<CampaignData>& type);
};

}  // namespace quillon::shared
