#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/AdIds.h"
#include "core/ConfigData.h"

namespace quillon::shared {

class JsonReader;

// One platform's ad configuration; Platform is "Google", "Apple" or "Amazon".
struct AdConfig {
    std::string Platform;
    std::optional<quillon::shared::ConfigData> ConfigData;
    std::optional<quillon::shared::AdIds> AdIds;

    static void Read(JsonReader& reader, const nlohmann::json& value, AdConfig& out);
    nlohmann::ordered_json ToJson() const;
};

}  // namespace quillon::shared
