#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "kit/save/PlayerData.h"
#include "kit/save/WeaponData.h"

namespace tessel {

// The player's whole progress. One live record exists per run (Instance()); components change
// its fields in place and call TSL_SaveSystem::SaveProgress() afterwards. Field order is the
// key order of the save file.
class SaveData {
public:
    // Linear gains [0…1]; a read value beyond the range is clamped into it.
    float MusicVolume = 1.0f;
    float SFXVolume = 1.0f;
    int32_t GraphicsQuality = 2;
    // Highest level reached, one-based.
    int32_t Level = 1;
    int32_t Coins = 0;
    int32_t Gems = 0;
    std::vector<PlayerData> PlayersData;
    std::vector<WeaponData> WeaponsData;
    // Carried through saves unchanged.
    int32_t QuillonAdsCounter = 0;
    int32_t QuillonAdsConditionalCounter = 0;
    std::string hashOfSaveData;

    // The live record; null until created.
    static SaveData* Instance();
    // Replaces the live record by one with the defaults and returns it.
    static SaveData& CreateInstance();
    static void DiscardInstance();

    // These change the live record (this one when there is none) and save it. The balance may
    // go below zero: callers check it before spending. Sums saturate at the 32-bit limits.
    void AddCoins(int32_t coinsAmount);
    void RemoveCoins(int32_t coinsAmount);
    void AddGems(int32_t gemsAmount);
    void RemoveGems(int32_t gemsAmount);

    // The live coin balance for display: 999, 1K, 1.05K, 1.5M, 2.15B.
    std::string GetCoins() const;
    static std::string AbbreviateCoins(int32_t coins);

    // A record carrying the live record's progress and counters, with the settings fields and
    // hashOfSaveData at their defaults.
    SaveData SaveObjectCreator() const;

    // One compact JSON object, keys in field order.
    std::string ToJson() const;
    // Overwrites the fields whose keys `json` holds. When the text is not a valid record nothing
    // changes and false is returned with the reason.
    bool OverwriteFromJson(std::string_view json, std::string& error);

    static void Reflect(engine::TypeBuilder<SaveData>& type);
    friend bool operator==(const SaveData&, const SaveData&) = default;

private:
    SaveData& Live();
};

}  // namespace tessel
