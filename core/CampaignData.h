#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quillon::shared {

class JsonReader;

// One cross-promotion campaign; ProjectId identifies it. VideoURL becomes a local file path once
// the video is cached.
struct CampaignData {
    int32_t ProjectId = 0;
    std::string ProjectName;
    std::string DownloadURL;
    std::string VideoURL;

    static void Read(JsonReader& reader, const nlohmann::json& value, CampaignData& out);
    nlohmann::ordered_json ToJson() const;
};

}  // namespace quillon::shared
