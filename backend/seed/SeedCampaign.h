#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/Reflect.h"

namespace backend {

// A cross-promotion campaign of the seed. Video is a file name in the served files folder (the
// answer turns it into that file's address) or a full http(s) address kept as it is.
struct SeedCampaign {
    int32_t ProjectId = 0;
    std::string ProjectName;
    std::string DownloadURL;
    std::string Video;

    static void Reflect(engine::TypeBuilder<SeedCampaign>& type);
};

}  // namespace backend
