#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/AdConfig.h"

namespace quillon::shared {

class JsonReader;

// The ad configurations alone, wrapped as the backend's configs endpoint answers.
struct AdConfigsData {
    std::optional<std::vector<AdConfig>> AdConfigs;

    static void Read(JsonReader& reader, const nlohmann::json& value, AdConfigsData& out);
    nlohmann::ordered_json ToJson() const;
};

}  // namespace quillon::shared
