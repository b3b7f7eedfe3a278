#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace backend {

// A game's analytics keys on one platform, as its ad config carries them (AdIds.GAGameKey and
// GASecretKey): the collector finds the secret that signs a game's batches by its game key.
struct AnalyticsKey {
    std::string gameKey;
    std::string secretKey;

    // Nullopt when the config lacks either key or one is empty.
    static std::optional<AnalyticsKey> FromAdConfig(const nlohmann::json& config) {
        const nlohmann::json* ids =
            config.is_object() && config.contains("AdIds") ? &config["AdIds"] : nullptr;
        if (!ids || !ids->is_object()) return std::nullopt;
        // Blanks around a key are not part of it, as for the game's settings.
        auto text = [ids](const char* name) {
            auto found = ids->find(name);
            if (found == ids->end() || !found->is_string()) return std::string();
            std::string value = found->get<std::string>();
            value.erase(0, value.find_first_not_of(" \t\r\n"));
            value.erase(value.find_last_not_of(" \t\r\n") + 1);
            return value;
        };
        AnalyticsKey key{text("GAGameKey"), text("GASecretKey")};
        if (key.gameKey.empty() || key.secretKey.empty()) return std::nullopt;
        return key;
    }
};

inline constexpr const char* kInsertAnalyticsKey =
    "INSERT INTO analytics_keys (project_id, platform, game_key, secret_key) "
    "VALUES ($1, $2, $3, $4)";

}  // namespace backend
