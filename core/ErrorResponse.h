#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quillon::shared {

class JsonReader;

// The backend's error body.
struct ErrorResponse {
    std::string detail;

    static void Read(JsonReader& reader, const nlohmann::json& value, ErrorResponse& out);
    nlohmann::ordered_json ToJson() const;
};

}  // namespace quillon::shared
