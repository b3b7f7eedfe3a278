#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/AdConfig.h"
#include "engine/reflect/Reflect.h"

namespace quillon::shared {

// The ad configurations alone, wrapped as the backend's configs endpoint answers.
struct AdConfigsData {
    std::optional<std::vector<AdConfig>> AdConfigs;

    static void Reflect(engine::TypeBuilder<AdConfigsData>& type);
};

}  // namespace quillon::shared
