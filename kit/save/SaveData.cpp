/*
 * Keeps the one live save record and changes its balances. CreateInstance and DiscardInstance
 * start and end that record; the coin and gem calls act on it through Live, then save. Without a
 * live record they act on the object they were called on. ToJson and OverwriteFromJson work on
 * their own object instead, and SaveObjectCreator takes a copy of the progress.
 */
#include "kit/save/SaveData.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/JsonHelper.h"
#include "core/RuntimeLocal.h"
#include "engine/reflect/TypeBuilder.h"
#include "kit/save/TSL_SaveSystem.h"

namespace tessel {
namespace {

struct LiveRecord {
    std::unique_ptr<SaveData> record;
};

// Adds in 64 bits and holds the result at the int32_t limits instead of wrapping: 2147483000 plus
// 1000 gives 2147483647.
int32_t SaturatingAdd(int32_t a, int64_t b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// Two decimals scale by 100: 1.234 becomes 123.4, rounds to 123 and gives 1.23.
double RoundHalfAwayFromZero(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

}  // namespace

SaveData* SaveData::Instance() {
    return quillon::shared::RuntimeLocal<LiveRecord>::Get().record.get();
}

SaveData& SaveData::CreateInstance() {
    auto& live = quillon::shared::RuntimeLocal<LiveRecord>::Get().record;
    // Destroys an earlier record, so pointers and references taken from Instance or Live before
    // this call are no longer valid.
    live = std::make_unique<SaveData>();
    return *live;
}

void SaveData::DiscardInstance() {
    quillon::shared::RuntimeLocal<LiveRecord>::Get().record.reset();
}

SaveData& SaveData::Live() {
    SaveData* live = Instance();
    return live ? *live : *this;
}

void SaveData::AddCoins(int32_t coinsAmount) {
    Live().Coins = SaturatingAdd(Live().Coins, coinsAmount);
    TSL_SaveSystem::SaveProgress();
}

void SaveData::RemoveCoins(int32_t coinsAmount) {
    // Widened before the sign changes, because the negative of the lowest int32_t does not fit in
    // 32 bits. The result may go below zero: 50 less 80 stores -30.
    Live().Coins = SaturatingAdd(Live().Coins, -static_cast<int64_t>(coinsAmount));
    TSL_SaveSystem::SaveProgress();
}

void SaveData::AddGems(int32_t gemsAmount) {
    Live().Gems = SaturatingAdd(Live().Gems, gemsAmount);
    TSL_SaveSystem::SaveProgress();
}

void SaveData::RemoveGems(int32_t gemsAmount) {
    Live().Gems = SaturatingAdd(Live().Gems, -static_cast<int64_t>(gemsAmount));
    TSL_SaveSystem::SaveProgress();
}

std::string SaveData::GetCoins() const {
    const SaveData* live = Instance();
    return AbbreviateCoins(live ? live->Coins : Coins);
}

std::string SaveData::AbbreviateCoins(int32_t coins) {
    // Negative balances end here too and are shown in full.
    if (coins < 1000) return std::to_string(coins);
    float unit = 1000.0f;
    const char* suffix = "K";
    // The largest unit is tested first, as a count in the billions also passes the test for
    // millions.
    if (coins > 999999999) {
        unit = 1e9f;
        suffix = "B";
    } else if (coins > 999999) {
        unit = 1e6f;
        suffix = "M";
    }
    // The decimals follow the raw count in every unit: 1234000 shows as 1M, not 1.23M.
    int decimals = coins % 1000 == 0 ? 0 : coins % 100 == 0 ? 1 : 2;
    // 1500 gets one decimal and gives 1.5K, 1234 gets two and gives 1.23K; 1500000 gets none, so
    // its 1.5 rounds up to 2M.
    float quotient = static_cast<float>(coins) / unit;
    return fmt::format("{}{}", RoundHalfAwayFromZero(quotient, decimals), suffix);
}

SaveData SaveData::SaveObjectCreator() const {
    const SaveData* live = Instance();
    const SaveData& source = live ? *live : *this;
    // Volumes, graphics quality and hashOfSaveData are not copied and keep the defaults of a new
    // record.
    SaveData copy;
    copy.Level = source.Level;
    copy.Coins = source.Coins;
    copy.Gems = source.Gems;
    copy.PlayersData = source.PlayersData;
    copy.WeaponsData = source.WeaponsData;
    copy.QuillonAdsCounter = source.QuillonAdsCounter;
    copy.QuillonAdsConditionalCounter = source.QuillonAdsConditionalCounter;
    return copy;
}

void SaveData::Reflect(engine::TypeBuilder<SaveData>& type) {
    type.Name("SaveData")
        .Field("MusicVolume", &SaveData::MusicVolume, engine::Clamp{0, 1})
        .Field("SFXVolume", &SaveData::SFXVolume, engine::Clamp{0, 1})
        .Field("GraphicsQuality", &SaveData::GraphicsQuality)
        .Field("Level", &SaveData::Level)
        .Field("Coins", &SaveData::Coins)
        .Field("Gems", &SaveData::Gems)
        .Field("PlayersData", &SaveData::PlayersData)
        .Field("WeaponsData", &SaveData::WeaponsData)
        .Field("QuillonAdsCounter", &SaveData::QuillonAdsCounter)
        .Field("QuillonAdsConditionalCounter", &SaveData::QuillonAdsConditionalCounter)
        .Field("hashOfSaveData", &SaveData::hashOfSaveData);
}

std::string SaveData::ToJson() const {
    // Replacement keeps a save going should a text ever hold bytes that are not UTF-8.
    return quillon::shared::JsonHelper::WriteRecord(*this).dump(
        -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool SaveData::OverwriteFromJson(std::string_view json, std::string& error) {
    // Reads into this object even when a different record is live, so loading into the live one
    // means calling it on that record.
    return quillon::shared::JsonHelper::ReadRecord(json, *this, error, "SaveData");
}

}  // namespace tessel
