#pragma once

#include <nlohmann/json.hpp>

namespace quillon::shared {
class JsonReader;
}

namespace tessel {

// Saved state of one selectable character, in the order of the character list.
struct PlayerData {
    bool isUnlocked = false;

    PlayerData() = default;
    explicit PlayerData(bool unlocked) : isUnlocked(unlocked) {}

    static void Read(quillon::shared::JsonReader& reader, const nlohmann::json& value,
                     PlayerData& out);
    nlohmann::ordered_json ToJson() const { return {{"isUnlocked", isUnlocked}}; }
    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace tessel
