#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/AdIds.h"
#include "core/ConfigData.h"
#include "engine/reflect/Reflect.h"

namespace quillon::shared {

// One platform's ad configuration; Platform is "Google", "Apple" or "Amazon".
struct AdConfig {
    std::string Platform;
    std::optional<quillon::shared::ConfigData> ConfigData;
    std::optional<quillon::shared::AdIds> AdIds;

    static void Reflect(engine::TypeBuilder<AdConfig>& type);
};

}  // namespace quillon::shared
