#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quillon::shared {

class JsonReader;

// One placement switch of the backend; the name is a PlacementNames value's name.
struct AdPlacement {
    bool IsEnabled = false;
    std::string PlacementName;

    static void Read(JsonReader& reader, const nlohmann::json& value, AdPlacement& out);
    nlohmann::ordered_json ToJson() const;
};

}  // namespace quillon::shared
