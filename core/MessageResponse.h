#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quillon::shared {

class JsonReader;

// The backend's message body.
struct MessageResponse {
    std::string message;
    std::string detail;

    static void Read(JsonReader& reader, const nlohmann::json& value, MessageResponse& out);
    nlohmann::ordered_json ToJson() const;
};

}  // namespace quillon::shared
