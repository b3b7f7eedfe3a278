#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"

namespace quillon::shared {

// Ad layout and timing for one platform, as the backend sends it. NetworkPriority holds a JSON
// array of Networks values (numbers or names) as text; MRECPosition counts from 0.
struct ConfigData {
    float AdTimer = 0;
    std::string NetworkPriority;
    int32_t BannerSize = 0;
    int32_t BannerPosition = 0;
    int32_t MRECPosition = 0;

    static void Reflect(engine::TypeBuilder<ConfigData>& type);
};

}  // namespace quillon::shared
