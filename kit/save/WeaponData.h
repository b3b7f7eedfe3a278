#pragma once

#include <nlohmann/json.hpp>

namespace quillon::shared {
class JsonReader;
}

namespace tessel {

// Saved state of one selectable weapon, in the order of the weapon list.
struct WeaponData {
    bool isUnlocked = false;

    WeaponData() = default;
    explicit WeaponData(bool unlocked) : isUnlocked(unlocked) {}

    static void Read(quillon::shared::JsonReader& reader, const nlohmann::json& value,
                     WeaponData& out);
    nlohmann::ordered_json ToJson() const { return {{"isUnlocked", isUnlocked}}; }
    friend bool operator==(const WeaponData&, const WeaponData&) = default;
};

}  // namespace tessel
