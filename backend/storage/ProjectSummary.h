#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/AdPlacement.h"
#include "core/ProjectConfig.h"

namespace backend {

// One project on one platform as the admin command line lists it; platform is empty (and the
// rest unset) for a project registered on no platform.
struct ProjectSummary {
    int32_t id = 0;
    std::string name;
    std::string platform;
    quillon::shared::ProjectConfig config;
    std::vector<quillon::shared::AdPlacement> placements;
};

}  // namespace backend
